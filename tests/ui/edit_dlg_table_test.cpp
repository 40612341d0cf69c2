// The editor's table and boxes: what they show on opening, and how a row is chosen and the
// mode switched.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <utility>

#include "edit_dlg_test.h"
#include "ui/cell_tips.h"

namespace {

using EditDlgTable = EditDlgTest;

TEST_F(EditDlgTable, OpeningShowsTheCurrentTaonTheTimeStepTheNameAndTheTable) {
  m_.DaoPresent[48] = true;
  // Taon 48 is the table's last row. Only its A is set, so the row also shows that a present
  // taon's zeros appear as 0, unlike the blanks of an absent one, and that 0.00001 is written as
  // 1E-5.
  m_.DaoA[48] = 0.00001L;
  m_.DaoX[1] = 1.0L / 3;
  Run([&] {
    // One third is cut to 15 significant digits, in the boxes and in the table alike.
    EXPECT_EQ(Text("EditX"), "0.333333333333333");
    EXPECT_EQ(Box("EditX")->cursorPosition(), 0) << "a long value is shown from its start";

    EXPECT_EQ(Number(), "1");
    const QStringList boxes = {Text("EditA"), Text("EditB"), Text("EditX"), Text("EditY"),
                               Text("EditZ"), Text("EditV"), Text("EditU"), Text("EditW")};
    EXPECT_EQ(boxes,
              QStringList({"1.5", "-2", "0.333333333333333", "3", "-4", "0.125", "5", "-6"}));
    EXPECT_TRUE(Child<QCheckBox>("DaoTrue")->isChecked());
    EXPECT_EQ(Text("EditDT"), "0.025");
    EXPECT_EQ(Text("EditFileName"), "ThetraSpiral");
    EXPECT_EQ(Row(0), Cells({"Gravons", "A", "B", "X", "Y", "Z"}));
    EXPECT_EQ(Row(1), Cells({"1", "1.5", "-2", "0.333333333333333", "3", "-4"}));
    EXPECT_EQ(Row(2), Cells({"2", "", "", "", "", ""})) << "an absent taon shows its number only";
    EXPECT_EQ(Row(48), Cells({"48", "1E-5", "0", "0", "0", "0"}));
    dlg.reject();
  });
}

TEST_F(EditDlgTable, AbsentTaonShowsItsStoredValuesInTheBoxes) {
  Run([&] {
    // Row 2 is blank in the table, yet the boxes show the kept 7, 8 and 9, so checking the box and
    // pressing Yes can bring the taon back with them.
    ClickCell(2, 2);
    EXPECT_EQ(Number(), "2");
    EXPECT_EQ(Text("EditA"), "7");
    EXPECT_EQ(Text("EditX"), "8");
    EXPECT_EQ(Text("EditV"), "9");
    EXPECT_FALSE(Child<QCheckBox>("DaoTrue")->isChecked());
    dlg.reject();
  });
}

TEST_F(EditDlgTable, DoubleClickSwitchesPositionsAndVelocitiesAndTheChoiceSurvivesReopening) {
  Run([&] {
    DoubleClickCell(1, 3);
    EXPECT_EQ(Number(), "3") << "the first click of a double-click selects";
    EXPECT_TRUE(dlg.EditVeloMode());
    EXPECT_EQ(Row(0), Cells({"Velo", "A", "B", "V(x)", "U(y)", "W(z)"}));
    EXPECT_EQ(Row(1), Cells({"1", "1.5", "-2", "0.125", "5", "-6"}));
    EXPECT_EQ(Row(2), Cells({"2", "", "", "", "", ""}));

    // Row 1 is double-clicked, so the mode goes back to positions and taon 1 becomes current; the
    // checks of Number below rely on that.
    DoubleClickCell(4, 1);
    EXPECT_EQ(Row(0), Cells({"Gravons", "A", "B", "X", "Y", "Z"}));
    EXPECT_EQ(Row(1), Cells({"1", "1.5", "-2", "0.25", "3", "-4"}));

    // On the number column it switches too, but selects nothing.
    DoubleClickCell(0, 2);
    EXPECT_TRUE(dlg.EditVeloMode());
    EXPECT_EQ(Number(), "1");
    // And on the header row.
    QHeaderView* header = Table()->horizontalHeader();
    // The header is a widget of its own with its own viewport, so the click is sent there, 5
    // pixels inside column 3.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(3) + 5, 5));
    EXPECT_FALSE(dlg.EditVeloMode());
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(3) + 5, 5));
    EXPECT_TRUE(dlg.EditVeloMode());
    EXPECT_EQ(Number(), "1");
    dlg.reject();
  });
  // The two header double-clicks left the velocity mode on, and the same dialog object is shown
  // again, so the mode must outlive closing.
  Run([&] {
    EXPECT_EQ(Row(0), Cells({"Velo", "A", "B", "V(x)", "U(y)", "W(z)"}));
    EXPECT_EQ(Row(3), Cells({"3", "2", "3", "7", "8", "9"}));
    dlg.reject();
  });
}

TEST_F(EditDlgTable, SelectingARowReloadsTheBoxesAndOnlyValueCellsSelect) {
  Run([&] {
    // 42 is stored nowhere, so it works as a marker: it disappears when the boxes reload from the
    // model and stays when they do not.
    Box("EditA")->setText("42");
    ClickCell(5, 3);
    EXPECT_EQ(Number(), "3");
    EXPECT_EQ(Text("EditA"), "2");

    Box("EditA")->setText("42");
    ClickCell(1, 3);
    EXPECT_EQ(Text("EditA"), "2") << "a click on the current cell reloads too";

    ClickCell(0, 1);
    EXPECT_EQ(Number(), "3") << "the number column selects nothing";

    Box("EditA")->setText("42");
    // The right click lands on row 2 while taon 3 is current, so a selection by it would show as
    // 2.
    QTest::mouseClick(Table()->viewport(), Qt::RightButton, {}, CellCentre(2, 5));
    EXPECT_EQ(Number(), "3") << "the right button opens the menu only";
    EXPECT_EQ(Text("EditA"), "42") << "and keeps what was typed";
    QHeaderView* header = Table()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(Number(), "3") << "the header row selects nothing";

    Table()->setFocus();
    // From taon 3, one Down gives 4 and two Ups give 2; the arrow keys select just as a click
    // does.
    QTest::keyClick(Table(), Qt::Key_Down);
    EXPECT_EQ(Number(), "4");
    QTest::keyClick(Table(), Qt::Key_Up);
    QTest::keyClick(Table(), Qt::Key_Up);
    EXPECT_EQ(Number(), "2");
    EXPECT_EQ(Text("EditA"), "7");
    dlg.reject();
  });
  Run([&] {
    EXPECT_EQ(Number(), "2") << "the current row carries over";
    EXPECT_EQ(Text("EditA"), "7");
    dlg.reject();
  });
}

// A block from a spreadsheet lands in the current taon and those after it, as "&Yes" would
// store each; a bad block changes nothing and says why.
TEST_F(EditDlgTable, CtrlVPastesABlockOfTaonsFromTheCurrentOne) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  Run([&] {
    ClickCell(1, 2);
    Table()->setFocus();
    // Two lines, for taons 2 and 3. The second holds four tabs, which is five empty values, and
    // makes taon 3 absent.
    clipboard->setText("1\t2\t3\t4\t5\n\t\t\t\t\n");
    QTest::keyClick(Table(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
    EXPECT_EQ(Row(2), Cells({"2", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(Row(3), Cells({"3", "", "", "", "", ""})) << "empty values: absent";
    EXPECT_EQ(Text("EditA"), "1") << "the current taon's boxes show what was pasted";
    EXPECT_TRUE(Child<QCheckBox>("DaoTrue")->isChecked());
    EXPECT_EQ(m_.DaoW[3], 9) << "an absent taon keeps its values";

    DoubleClickCell(1, 2);  // velocities
    // In the velocity mode the last three columns go to V, U and W, so 8 lands in DaoV while DaoX
    // keeps the 3 pasted before; A and B are written in either mode.
    clipboard->setText("6\t7\t8\t9\t10");
    QTest::keyClick(Table(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Row(2), Cells({"2", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(m_.DaoV[2], 8);
    EXPECT_EQ(m_.DaoX[2], 3);

    // The first line is good and would set A of taon 2 to 1. It stays 6, so the whole block is
    // checked before any of it is stored.
    clipboard->setText("1\t2\t3\t4\t5\n1\t2\tnone\t4\t5");
    QTest::keyClick(Table(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], "Line 2 of the pasted text: 'none' is not a valid floating point value");
    EXPECT_EQ(m_.DaoA[2], 6);
    EXPECT_EQ(m_.DaoPresent[3], false);
    dlg.reject();
  });
  EXPECT_EQ(m_.NewX[2], 99) << "as with Yes, only OK commits";
}

TEST_F(EditDlgTable, AClippedCellShowsItsWholeTextInItsTip) {
  m_.DaoX[1] = 1.0L / 3;
  Run([&] {
    QTableWidget* table = Table();
    // The items start below the header, so item(0, 3) is X of taon 1, whose 17 characters do not
    // fit the column.
    const QPoint clipped = table->visualItemRect(table->item(0, 3)).center();
    // The tip event is sent directly, which spares the test the wait for a hover.
    QHelpEvent tip(QEvent::ToolTip, clipped, table->viewport()->mapToGlobal(clipped));
    QApplication::sendEvent(table->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), "0.333333333333333");
    EXPECT_EQ(ClippedCellText(*table, table->visualItemRect(table->item(0, 1)).center()), "");
    dlg.reject();
  });
}

TEST_F(EditDlgTable, ABoxCuttingOffItsExponentShowsTheWholeNumberInItsTip) {
  // Shown from its start, the box reads -5.16309401923655: the exponent is past its edge.
  m_.DaoX[1] = -5.16309401923655E-21L;
  Run([&] {
    const std::pair<const char*, QString> cases[] = {
        {"EditX", "-5.16309401923655E-21"}, {"EditZ", ""}, {"EditA", ""}};
    // EditZ holds -4 and EditA 1.5, both fitting, so they have no tip.
    for (const auto& [name, tip] : cases) EXPECT_EQ(ClippedBoxText(*Box(name)), tip) << name;
    QLineEdit* box = Box("EditX");
    QHelpEvent event(QEvent::ToolTip, box->rect().center(), box->mapToGlobal(box->rect().center()));
    QApplication::sendEvent(box, &event);
    EXPECT_EQ(QToolTip::text(), "-5.16309401923655E-21");
    // A double-click on a box selects its word, and leaves the table's mode alone.
    QTest::mouseDClick(Box("EditX"), Qt::LeftButton);
    EXPECT_FALSE(dlg.EditVeloMode());
    dlg.reject();
  });
}

TEST_F(EditDlgTable, TheTablesMenuPastesWhenTheClipboardHoldsText) {
  // Six values on a line begin with a taon number, here 3, so the line goes to taon 3 although
  // taon 1 is current; with five values the place comes from the current taon.
  QGuiApplication::clipboard()->setText("3\t1\t2\t3\t4\t5");
  Run([&] {
    bool shown = false;
    QStringList menuItems;
    // The menu keeps control until it closes, so the code acting on it is queued before the
    // request below and runs from the menu's own event loop.
    QTimer::singleShot(0, &dlg, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      shown = true;
      for (QAction* action : menu->actions()) menuItems << action->text();
      QAction* paste = menu->findChild<QAction*>("PasteTaons");
      ASSERT_NE(paste, nullptr);
      EXPECT_TRUE(paste->isEnabled());
      paste->trigger();
      menu->close();
    });
    emit Table()->customContextMenuRequested(CellCentre(1, 1));
    EXPECT_TRUE(shown);
    // The empty one is the separator before the switch of the double-click.
    EXPECT_EQ(menuItems, QStringList({"Copy Table", "Paste Taons", "", "Show Velocities"}));
    EXPECT_EQ(Row(3), Cells({"3", "1", "2", "3", "4", "5"})) << "the line names its taon";
    EXPECT_EQ(Number(), "1");
    dlg.reject();
  });
}

TEST_F(EditDlgTable, TheTablesMenuSwitchesBetweenPositionsAndVelocities) {
  Run([&] {
    // The header of column 3 after each switch: positions come first, so the first pass gives V(x)
    // and the second returns to X.
    for (const char* header : {"V(x)", "X"}) {
      QTimer::singleShot(0, &dlg, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* toggle = menu->findChild<QAction*>("ShowVelocities");
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->isChecked(), dlg.EditVeloMode());
        toggle->trigger();
        menu->close();
      });
      emit Table()->customContextMenuRequested(CellCentre(1, 1));
      EXPECT_EQ(dlg.CellText(3, 0), header);
      EXPECT_EQ(Number(), "1") << "the switch chooses no taon";
    }
    dlg.reject();
  });
}

// The table copied in either mode pastes back into the values it showed, whatever the table
// shows when it is pasted.
TEST_F(EditDlgTable, ACopiedTablePastesBack) {
  Run([&] {
    DoubleClickCell(1, 1);  // velocities
    ASSERT_TRUE(dlg.EditVeloMode());
    // The copy's header line names the velocities. That is how the paste can find V, U and W
    // although the table shows positions by then.
    const QString copied = dlg.TableText();
    EXPECT_TRUE(copied.startsWith("Velo\tA\tB\tV(x)\tU(y)\tW(z)\n1\t1.5\t-2\t0.125\t5\t-6\n"))
        << copied.toStdString();
    // One line for the header and one for each of the 48 taons, absent ones included.
    EXPECT_EQ(copied.count('\n'), 49);
    DoubleClickCell(1, 1);  // positions
    // Both values are changed after copying: V must come back to 0.125, and X must keep 43.
    m_.DaoV[1] = 42;
    m_.DaoX[1] = 43;
    QGuiApplication::clipboard()->setText(copied);
    dlg.PasteClick();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
    EXPECT_EQ(m_.DaoV[1], 0.125L);
    EXPECT_EQ(m_.DaoX[1], 43) << "the positions were not in the copy";
    EXPECT_FALSE(m_.DaoPresent[2]);
    EXPECT_EQ(m_.DaoA[2], 7) << "an absent taon keeps its values";
    dlg.reject();
  });
}

}  // namespace
