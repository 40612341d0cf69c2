// The main window's listing: the grid's cells and headers, the corner, and the switch between
// positions and velocities.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "ui/cell_tips.h"
#include "ui/listing_view.h"
#include "window_test.h"

namespace {

using MainFormListing = WindowTest;

// Drives the listing grid with real mouse, key and help events and checks what the user gets: cell
// text, header text, clipboard, tips and focus. ShowWindowOnRing() gives a window with taons in
// it, while ShowWindow() alone serves the tests that prepare their own data or need none. Cell()
// counts the fixed title row and number column and takes the column first; the table's model
// leaves both out and takes the row first, so model column 2 is Cell column 3. Changes made
// directly in m_ reach the grid through RefreshListing().
TEST_F(MainFormListing, DoubleClickAnywhereOnTheGridTogglesVelocities) {
  ShowWindowOnRing();
  ListingView* table = Ui().DaonsTable;
  ASSERT_NE(table->CornerButton(), nullptr);
  const std::pair<const char*, QWidget*> targets[] = {
      {"cell", table->viewport()},
      {"column header", table->horizontalHeader()->viewport()},
      {"row header", table->verticalHeader()->viewport()},
      {"corner", table->CornerButton()},
  };
  bool velocities = false;
  for (auto [where, widget] : targets) {
    SCOPED_TRACE(where);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    velocities = !velocities;
    EXPECT_EQ(form_->ShowVelocities(), velocities);
    EXPECT_EQ(Cell(3, 0), velocities ? "u(x)" : "X");
    EXPECT_EQ(Cell(3, 1), velocities ? "0.25" : "1");
    EXPECT_EQ(table->model()->headerData(2, Qt::Horizontal).toString(), Cell(3, 0));
  }
}

TEST_F(MainFormListing, GridShowsTheFixedCellsInItsHeaders) {
  ShowWindowOnRing();
  QAbstractItemModel* model = Ui().DaonsTable->model();
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "A");
  EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), "Z");
  EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), "1");
  // Header numbers count from 1, so section 47 reads "48".
  EXPECT_EQ(model->headerData(47, Qt::Vertical).toString(), "48");
  EXPECT_EQ(model->data(model->index(0, 0)).toString(), "2");
  EXPECT_EQ(model->data(model->index(2, 2)).toString(), "0.5");
  // The ring fills three rows; from the fourth on the cells are empty text, not zeros.
  EXPECT_EQ(model->data(model->index(3, 0)).toString(), "");
  EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_EQ(form_->Listing().CornerText(), "=A= true");
}

// Assistive technology reads the corner's text as it reads every other cell's.
TEST_F(MainFormListing, TheCornerCellIsExposedAndFollowsThePairRule) {
  ShowWindow();
  // Fetched once and kept, so the later checks prove that the same interface reports the corner's
  // current text.
  QAccessibleInterface* corner =
      QAccessible::queryAccessibleInterface(Ui().DaonsTable->CornerButton());
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->text(QAccessible::Name), "=A= false");
  // Setting the field changes nothing on screen by itself; the refresh after it carries the new
  // value to the corner.
  m_.PairRemoval = true;
  form_->RefreshListing();
  EXPECT_EQ(corner->text(QAccessible::Name), "=A= true");
  EXPECT_EQ(Ui().DaonsTable->CornerButton()->text(), "=A= true");
  m_.PairRemoval = false;
  form_->RefreshListing();
  EXPECT_EQ(corner->text(QAccessible::Name), "=A= false");
}

// Gives the point in the viewport's coordinates, so clicks and events using it must go to
// table->viewport() and not to the table.
QPoint CellCentre(QTableView* table, int row, int column) {
  return table->visualRect(table->model()->index(row, column)).center();
}

// Pasted into a spreadsheet, a copied block keeps its rows and columns.
TEST_F(MainFormListing, CtrlCCopiesTheSelectedBlockAsTabSeparatedLines) {
  ShowWindowOnRing();
  ListingView* table = Ui().DaonsTable;
  QClipboard* clipboard = QGuiApplication::clipboard();
  // A known text makes an unwanted copy visible: an empty clipboard could not tell "nothing
  // copied" from "empty text copied".
  clipboard->setText("before");
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), "before") << "nothing selected, nothing copied";

  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCentre(table, 0, 0));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(table, 3, 2));
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  // Each row ends with a line feed, the last one too. The fourth row is empty but still gives its
  // two tabs, so the block stays three columns wide.
  EXPECT_EQ(clipboard->text(), "2\t0.5\t1\n3\t0.5\t-1\n4\t0.5\t0.5\n\t\t\n");
  // A right-click inside the block keeps it, for the menu's Copy; outside it chooses its cell.
  QTest::mouseClick(table->viewport(), Qt::RightButton, {}, CellCentre(table, 1, 1));
  // Four rows by three columns, rows 0 to 3 and columns 0 to 2, make the 12 cells.
  EXPECT_EQ(table->selectionModel()->selectedIndexes().size(), 12);
  QTest::mouseClick(table->viewport(), Qt::RightButton, {}, CellCentre(table, 4, 4));
  EXPECT_EQ(table->selectionModel()->selectedIndexes().size(), 1);
  // Selects the block again so that the plain click further down has a large selection to replace
  // with one cell.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCentre(table, 0, 0));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(table, 3, 2));

  // The copy follows the listing's decimal separator: the cell that gave 0.5 above now gives 0,5.
  form_->Listing().SetSeparator(',');
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCentre(table, 0, 1));
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), "0,5\n");
}

TEST_F(MainFormListing, TabLeavesTheGrid) {
  ShowWindowOnRing();
  // A widget has keyboard focus only in an active window, so without this wait the focus checks
  // could fail for reasons outside the grid.
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  ListingView* table = Ui().DaonsTable;
  table->setFocus();
  ASSERT_TRUE(table->hasFocus());
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCentre(table, 4, 2));
  const QModelIndex current = table->currentIndex();
  // A table view by default uses Tab to step to the next cell, which would trap keyboard users in
  // the grid.
  QTest::keyClick(table, Qt::Key_Tab);
  EXPECT_FALSE(table->hasFocus());
  EXPECT_EQ(table->currentIndex(), current) << "the current cell stays";
}

// The grid's cells are narrower than fifteen digits: a cell's tip shows what the cell cuts off.
TEST_F(MainFormListing, AClippedCellShowsItsWholeTextInItsTip) {
  Model s = ThreeTaons();
  // One third has no finite decimal form, so it fills all fifteen places of the listing. It must
  // be in the file before the window is shown, as no later step here loads it.
  s.DaoX[1] = 1.0L / 3;
  WriteRing(s);
  ShowWindow();
  ListingView* table = Ui().DaonsTable;
  const QPoint clipped = CellCentre(table, 0, 2), whole = CellCentre(table, 0, 0);
  EXPECT_EQ(ClippedCellText(*table, clipped), "0.333333333333333");
  EXPECT_EQ(ClippedCellText(*table, whole), "");

  // The event carries the same point twice, in the viewport's coordinates to find the cell and in
  // the screen's to place the tip.
  QHelpEvent tip(QEvent::ToolTip, clipped, table->viewport()->mapToGlobal(clipped));
  QApplication::sendEvent(table->viewport(), &tip);
  EXPECT_EQ(QToolTip::text(), "0.333333333333333");
  // Pointing at a cell that fits must also take down the tip left by the clipped one.
  QHelpEvent none(QEvent::ToolTip, whole, table->viewport()->mapToGlobal(whole));
  QApplication::sendEvent(table->viewport(), &none);
  // A tip fades out a little after it is told to go.
  for (int k = 0; k < 100 && QToolTip::isVisible(); ++k) QTest::qWait(10);
  EXPECT_FALSE(QToolTip::isVisible());
}

// In a narrow window the corner shows only "=A=": its tip tells whether pairs are removed.
TEST_F(MainFormListing, AClippedCornerShowsItsWholeTextInItsTip) {
  ShowWindowOnRing();
  ListingView* table = Ui().DaonsTable;
  QAbstractButton* corner = table->CornerButton();
  ASSERT_NE(corner, nullptr);
  const auto tipAfterPointing = [&] {
    QToolTip::hideText();
    for (int k = 0; k < 100 && QToolTip::isVisible(); ++k) QTest::qWait(10);
    QHelpEvent tip(QEvent::ToolTip, QPoint(3, 3), corner->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(corner, &tip);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  // The corner's width follows the column width: at 20 pixels its text is cut and the tip appears,
  // at 200 it fits and there is none.
  table->SetColumnWidth(20);
  EXPECT_EQ(tipAfterPointing(), "=A= true");
  table->SetColumnWidth(200);
  EXPECT_EQ(tipAfterPointing(), "");
}

TEST_F(MainFormListing, TheContextMenuCopiesTheWholeListing) {
  ShowWindowOnRing();
  ListingView* table = Ui().DaonsTable;
  QStringList items;
  // Queued before the event is sent, because the open menu holds up sendEvent() until it closes.
  // The lambda runs while the menu is open, and closing it lets the test go on.
  QTimer::singleShot(0, table, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) items << action->text();
    // The menu event is sent without a mouse press, so no cell has been selected and there is
    // nothing for Copy to take.
    EXPECT_FALSE(menu->findChild<QAction*>("CopyCells")->isEnabled());
    menu->findChild<QAction*>("CopyListing")->trigger();
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, CellCentre(table, 1, 1),
                          table->viewport()->mapToGlobal(CellCentre(table, 1, 1)));
  QApplication::sendEvent(table->viewport(), &event);
  // The empty one is the separator before the switch of the double-click.
  EXPECT_EQ(items, QStringList({"Copy", "Copy Listing", "Select All", "", "Show Velocities"}));
  const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
  ASSERT_EQ(lines.size(), 50);  // 49 lines and the empty text after the last line feed
  EXPECT_EQ(lines[0], "=A= true\tA\tB\tX\tY\tZ");
  EXPECT_EQ(lines[2], "2\t3\t0.5\t-1\t0\t0");
  // An empty row keeps its number and all five tabs, so the columns still line up when pasted.
  EXPECT_EQ(lines[48], "48\t\t\t\t\t");
}

}  // namespace
