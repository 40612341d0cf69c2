// The main window's first layout, the controls' starting states, and the fit after a resize.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <map>

#include "ui/drawing_area.h"
#include "ui/listing_view.h"
#include "window_test.h"

namespace {

using MainFormLayout = WindowTest;

// Checks the main window's geometry, starting states, tips, shortcuts and menus against fixed
// design numbers. Each test starts with ShowWindow(), then reads widgets through Ui() or by object
// name under form_, and the drawing centre from the model m_ that the window fills in. The tests
// that resize wait for the new width and then run the event queue before they read anything
// derived from it. Two sizes stay fixed and the rest follows from them: Panel1 is 243 pixels wide
// at the right, and Pan is 182 pixels high at the bottom.
TEST_F(MainFormLayout, FirstLayoutFitsTheDesign) {
  ShowWindow();
  EXPECT_EQ(Ui().Client->size(), QSize(596, 378));
  EXPECT_EQ(Ui().Pan->geometry(), QRect(0, 196, 596, 182));
  EXPECT_EQ(Ui().Panel1->x(), 352);
  EXPECT_EQ(Ui().Area->geometry(), QRect(0, 0, 596, 196));
  EXPECT_EQ(Picture().size(), QSize(596, 196));
  EXPECT_EQ(Ui().Blockade->geometry(), QRect(0, 0, 593, 17));
  // The resize fit from Panel1's left edge 352.
  EXPECT_EQ(Ui().FName->width(), 350);
  EXPECT_EQ(Ui().PageControl->width(), 347);
  EXPECT_EQ(Ui().DaonsTable->width(), 345);
  // The column width is the panel's left edge less 35, split in six and cut to a whole pixel: (352
  // - 35) / 6 = 52. The resize test repeats the same sum at another width.
  EXPECT_EQ(Ui().DaonsTable->ColumnWidth(), 52);
  EXPECT_EQ(Ui().Comment->size(), QSize(350, 123));
  EXPECT_EQ(m_.CenterX, (form_->OuterWidth() + 1) / 2 - (form_->OuterWidth() % 4 == 2 ? 1 : 0));
  // Half the picture's height: 196 / 2 = 98.
  EXPECT_EQ(m_.CenterY, 98);
  const ViewState& v = form_->View();
  // The view's right edge is the outer width, frame included, while its bottom edge is the canvas
  // height, so the two limits are not measured the same way.
  EXPECT_EQ(v.AreaRight, form_->frameGeometry().width());
  EXPECT_EQ(v.AreaBottom, 196);
}

TEST_F(MainFormLayout, ControlsStartAsDesigned) {
  ShowWindow();
  EXPECT_EQ(form_->windowTitle(), "Orvendel");
  EXPECT_TRUE(Ui().Blockade->isChecked());
  EXPECT_TRUE(Ui().Contour->isChecked());
  EXPECT_TRUE(Ui().ShowList->isChecked());
  EXPECT_FALSE(Ui().Cool->isChecked());
  EXPECT_TRUE(Ui().PEGravons->isChecked());
  EXPECT_EQ(Ui().TrackBar->value(), 5);
  EXPECT_EQ(Ui().TrackBar->minimum(), 0);
  EXPECT_EQ(Ui().TrackBar->maximum(), 10);
  EXPECT_EQ(Ui().TrackBar->tickPosition(), QSlider::TicksBelow);
  // Compares the page itself rather than its index, so the tab captions below are what pin the
  // order of the pages.
  EXPECT_EQ(Ui().PageControl->currentWidget(), Ui().TabSheet1);
  EXPECT_EQ(Ui().PageControl->tabText(0), "Listing");
  EXPECT_EQ(Ui().PageControl->tabText(1), "Commentary");
  EXPECT_EQ(Ui().Null00->text(), "0");
  EXPECT_TRUE(Ui().Null00->isEnabled());
  EXPECT_EQ(Ui().Timer->interval(), 300);
  EXPECT_TRUE(Ui().Timer->isActive());
  // Contour lies over the two formula buttons at its place.
  EXPECT_EQ(Ui().Panel1->childAt(20, 20), Ui().Contour);
  // The model holds only the body of the listing. Its title row and number column are served as
  // headers, so they are not counted in the 48 rows and 5 columns.
  EXPECT_EQ(Ui().DaonsTable->model()->rowCount(), 48);
  EXPECT_EQ(Ui().DaonsTable->model()->columnCount(), 5);
  // A section's size includes the grid line drawn at its edge; taking that off leaves the 18
  // pixels of the cell itself.
  EXPECT_EQ(Ui().DaonsTable->verticalHeader()->sectionSize(0) - ListingView::GridLine, 18);
}

TEST_F(MainFormLayout, TheControlsThatNoCaptionExplainsSayWhatTheyDoWhenPointedAt) {
  ShowWindow();
  for (const char* name :
       {"DaoBack",  "DaoTeta", "DaoPsi",    "DaoPhi",    "DaoStop",  "DaoPhi1", "DaoForvard",
        "DaoTeta1", "DaoPsi1", "Go",        "Cool",      "ShowList", "Contour", "EditDT",
        "LTime",    "Label1",  "PEGravons", "ShapeLime", "ShapeRed", "Blockade"}) {
    // The search goes by object name through all descendants, so renaming a control in the window
    // breaks this test at the ASSERT, before the null pointer is used.
    const auto* control = form_->findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_FALSE(control->toolTip().isEmpty()) << name;
  }
  // These buttons stand side by side, so a tip copied from one neighbour to the next must fail
  // here.
  EXPECT_NE(Ui().DaoTeta->toolTip(), Ui().DaoPsi->toolTip());
  EXPECT_NE(Ui().DaoPsi->toolTip(), Ui().DaoPhi->toolTip());
  EXPECT_FALSE(Ui().PageControl->tabToolTip(0).isEmpty());
  EXPECT_FALSE(Ui().PageControl->tabToolTip(1).isEmpty());
  EXPECT_EQ(Ui().FName->toolTip(), Ui().FName->text()) << "a long name shows whole";
  // On the first start Go waits for taons, and says so.
  EXPECT_FALSE(Ui().Go->isEnabled());
  EXPECT_TRUE(Ui().Go->toolTip().contains("File > Open")) << Ui().Go->toolTip().toStdString();
  // The two hints the window always had keep their words.
  EXPECT_EQ(Ui().Null00->toolTip(), "Make null of velocity");
  EXPECT_EQ(Ui().TrackBar->toolTip(), "Amplitude");
}

// The box shows the end of a long time step, with its exponent, and cuts off its start.
TEST_F(MainFormLayout, ATimeStepTooLongForItsBoxShowsWholeInTheBoxsTip) {
  ShowWindow();
  QLineEdit* box = Ui().EditDT;
  // Taken before the box's text changes, so both expectations below compare with the tip the box
  // was given at the start.
  const QString tip = box->toolTip();
  // Sends the box the event that a resting mouse would cause and returns the text that then shows,
  // or an empty string when no tip appears.
  const auto tipAfterPointing = [&] {
    QToolTip::hideText();
    // The tip of the previous call may linger after hideText(). Waiting up to a second (100 turns
    // of 10 ms) keeps it from being taken for the new answer.
    for (int k = 0; k < 100 && QToolTip::isVisible(); ++k) QTest::qWait(10);
    QHelpEvent event(QEvent::ToolTip, QPoint(3, 3), box->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(box, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  box->setText("1.23456789012345E-5");
  EXPECT_EQ(tipAfterPointing(), "dt = 1.23456789012345E-5\n" + tip);
  // Going back to a short step also proves that the added first line does not stick to the tip.
  box->setText("0.05");
  EXPECT_EQ(tipAfterPointing(), tip) << "a step the box holds keeps its tip alone";
}

TEST_F(MainFormLayout, CenterXRoundsHalfTheOuterWidthToEven) {
  ShowWindow();
  // Halves go to the even neighbour: 605 / 2 = 302.5 gives 302, but 607 / 2 = 303.5 gives 304. The
  // width 604 divides evenly and gives 302 with no rounding.
  const std::pair<int, int> cases[] = {{605, 302}, {607, 304}, {604, 302}};
  for (auto [width, center] : cases) {
    // The outer width includes whatever frame the platform puts around the window.
    const int frame = form_->frameGeometry().width() - form_->width();
    // resize() sets the size without the frame, so the frame is taken off first to make the outer
    // width come out at the wanted figure.
    form_->resize(width - frame, form_->height());
    // The platform may apply a new size later than the call, so the test waits for the width and
    // prints both widths if it never arrives.
    ASSERT_TRUE(WaitFor([&] { return form_->OuterWidth() == width; }))
        << form_->OuterWidth() << " " << form_->width();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_.CenterX, center) << width;
  }
}

TEST_F(MainFormLayout, ResizeRefitsTheBottomControlsAndTheCanvas) {
  ShowWindow();
  // The height grows by a difference because the window's own height also holds the menu bar. The
  // client area then goes from 378 to 428.
  form_->resize(700, form_->height() + 50);
  ASSERT_TRUE(WaitFor([&] { return Ui().Client->width() == 700; }));
  QCoreApplication::processEvents();
  const int w = Ui().Panel1->x();
  // One pixel stays free to the right of the 243 pixel panel, so its left edge lands at 456. The
  // widths below are all reckoned from this edge.
  EXPECT_EQ(w, 700 - 1 - 243);
  EXPECT_EQ(Ui().FName->width(), w - 2);
  // (456 - 35) / 6 = 70.17, cut to 70.
  EXPECT_EQ(Ui().DaonsTable->ColumnWidth(), (w - 35) / 6);
  // 428 - 182 = 246: Pan keeps its height and moves down, and the canvas takes the whole gain.
  EXPECT_EQ(Ui().Pan->y(), 378 + 50 - 182);
  EXPECT_EQ(Picture().size(), QSize(700, Ui().Pan->y()));
  // The centre follows the new canvas height: 246 / 2 = 123.
  EXPECT_EQ(m_.CenterY, (378 + 50 - 182) / 2);
}

TEST_F(MainFormLayout, RightPanelControlsHaveTheirDesignedPlacesFontsAndColours) {
  ShowWindow();
  struct Place {
    const char* name;
    QRect geometry;  // an empty size: only the position is designed
  };
  // The positions count from Panel1's corner. The radio buttons are listed with the same origin as
  // RadioGroup1 because they are its siblings and not its children.
  const Place places[] = {
      {"RadioGroup1", {8, 0, 113, 65}}, {"PEGravons", {16, 40, 97, 17}},
      {"EGravons", {16, 16, 81, 9}},    {"PESGravons", {16, 16, 89, 9}},
      {"Contour", {16, 16, 97, 17}},    {"LTime", {168, 8, 0, 0}},
      {"Label1", {128, 8, 0, 0}},       {"ShowList", {128, 32, 89, 17}},
      {"Cool", {128, 64, 49, 17}},      {"Null00", {200, 62, 25, 25}},
      {"DtLabel", {8, 76, 0, 0}},       {"EditDT", {32, 72, 81, 21}},
      {"TrackBar", {114, 89, 119, 33}}, {"ShapeLime", {150, 121, 19, 21}},
      {"ShapeRed", {174, 121, 19, 21}}, {"Go", {131, 148, 86, 29}},
      {"DaoBack", {12, 107, 37, 22}},   {"DaoTeta", {49, 107, 23, 22}},
      {"DaoPsi", {72, 107, 23, 22}},    {"DaoForvard", {12, 151, 37, 22}},
  };
  for (const Place& p : places) {
    // Looking only at direct children keeps the coordinates comparable: a control moved into
    // another container would have a position relative to that container, and fails the ASSERT
    // instead.
    const auto* w = Ui().Panel1->findChild<QWidget*>(p.name, Qt::FindDirectChildrenOnly);
    ASSERT_NE(w, nullptr) << p.name;
    if (p.geometry.isEmpty())
      EXPECT_EQ(w->pos(), p.geometry.topLeft()) << p.name;
    else
      EXPECT_EQ(w->geometry(), p.geometry) << p.name;
  }
  EXPECT_EQ(Ui().PageControl->pos(), QPoint(2, 0));
  EXPECT_EQ(Ui().PageControl->height(), 152);
  // The name box starts one pixel below the pages, which end at 152.
  EXPECT_EQ(Ui().FName->geometry().topLeft(), QPoint(0, 153));
  EXPECT_EQ(Ui().FName->height(), 21);
  EXPECT_EQ(Ui().Panel1->width(), 243);

  const std::pair<const char*, QString> captions[] = {{"PEGravons", "PE-Gravons"},
                                                      {"EGravons", "E-Gravons"},
                                                      {"PESGravons", "PES-Gravons"},
                                                      {"Contour", "Contour"},
                                                      {"ShowList", "Show Listing"},
                                                      {"Cool", "Cool"},
                                                      {"Go", "Go"},
                                                      {"Null00", "0"}};
  for (const auto& [name, caption] : captions) {
    const auto* b = form_->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->text(), caption) << name;
  }
  EXPECT_EQ(form_->findChild<QGroupBox*>("RadioGroup1")->title(), "Formula");
  EXPECT_EQ(form_->findChild<QLabel*>("Label1")->text(), "Time:");
  EXPECT_EQ(form_->findChild<QLabel*>("DtLabel")->text(), "dt =");
  EXPECT_EQ(Ui().LTime->text(), "0");
  EXPECT_EQ(Ui().EditDT->text(), "0");
  EXPECT_EQ(Ui().FName->text(), "File Name");
  EXPECT_EQ(Ui().Comment->toPlainText(), "No Comment");

  // pixelSize() gives -1 for a font set in points, so this also holds the window to pixel sizes,
  // which do not vary with the screen's resolution.
  EXPECT_EQ(form_->font().pixelSize(), 11);
  // The casts give the braced list one element type; a list of mixed widget pointers would not
  // compile here.
  for (const QWidget* bold :
       {static_cast<QWidget*>(Ui().Contour), static_cast<QWidget*>(Ui().LTime),
        static_cast<QWidget*>(Ui().Label1)}) {
    EXPECT_EQ(bold->font().pixelSize(), 13) << bold->objectName().toStdString();
    EXPECT_TRUE(bold->font().bold()) << bold->objectName().toStdString();
  }
  EXPECT_TRUE(Ui().FName->font().bold());
  EXPECT_EQ(Ui().Null00->font().pixelSize(), 16);
  EXPECT_TRUE(Ui().Null00->font().bold());
  EXPECT_EQ(Ui().Label1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  EXPECT_EQ(Ui().Contour->palette().color(QPalette::Window), QColor(0, 255, 255));
  EXPECT_EQ(Ui().Cool->palette().color(QPalette::Window), QColor(0, 0, 0));
  EXPECT_EQ(Ui().Cool->palette().color(QPalette::WindowText), QColor(255, 255, 255));
  EXPECT_EQ(Ui().FName->palette().color(QPalette::Base), QColor(192, 192, 192));
  EXPECT_EQ(Ui().FName->palette().color(QPalette::Text), QColor(0, 0, 255));
}

// The designed keys answer only their own items, whatever was added beside them.
TEST_F(MainFormLayout, TheMenusKeepTheirItemsAndEachDesignedKeyBelongsToItsItemAlone) {
  ShowWindow();
  // An empty sequence stands for an item that must have no shortcut.
  const std::pair<const char*, QKeySequence> keys[] = {
      {"New1", Qt::Key_F2},
      {"Open1", Qt::Key_F3},
      {"Save1", Qt::CTRL | Qt::Key_S},
      {"Saveas1", {}},
      {"Exit1", Qt::ALT | Qt::Key_X},
      {"Daons1", Qt::Key_F5},
      {"Spiral1", {}},
      {"ShowSpin", Qt::Key_F6},
      {"ShowNumbersOfPoints", Qt::Key_F7},
      {"MoveToCenter", Qt::Key_F8},
      {"Left1", Qt::CTRL | Qt::Key_Left},
      {"Right1", Qt::CTRL | Qt::Key_Right},
      {"Up1", Qt::CTRL | Qt::Key_Up},
      {"Down1", Qt::CTRL | Qt::Key_Down},
      {"Help1", Qt::Key_F1},
      {"RusHelp", Qt::CTRL | Qt::Key_F1},
      {"PolHelp", Qt::SHIFT | Qt::Key_F1},
      {"About1", {}},
  };
  // Holds every shortcut of every action under the window, not just the first of each, so a second
  // action that takes F5 even as its alternative key raises the count to 2.
  std::multimap<QKeySequence, QString> owners;
  for (const QAction* a : form_->findChildren<QAction*>())
    for (const QKeySequence& k : a->shortcuts()) owners.emplace(k, a->objectName());
  for (const auto& [name, key] : keys) {
    const auto* item = form_->findChild<QAction*>(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_EQ(item->shortcut(), key) << name;
    // Without a key there is nothing to share, and the line above has already checked that the
    // item has none.
    if (key.isEmpty()) continue;
    EXPECT_EQ(owners.count(key), 1u) << name << " shares " << key.toString().toStdString();
  }
  // Maps each menu's title to its items in order, with "-" for a separator, so an added separator
  // or a changed order shows up in the comparison.
  std::map<QString, QStringList> menus;
  for (const QAction* a : form_->menuBar()->actions()) {
    for (const QAction* item : a->menu()->actions())
      menus[a->text()] << (item->isSeparator() ? "-" : item->text());
  }
  // Indexing with a title that is not there yields an empty list, so a renamed menu fails as a
  // plain mismatch.
  EXPECT_EQ(menus["View"],
            (QStringList{"Show Images", "ShowSpin", "Show Numbers of Points", "Move to center"}));
  QStringList images;
  for (const QAction* a : Ui().ImagesMenu->actions()) images << a->text();
  EXPECT_EQ(images, (QStringList{"Taons", "Spiral"}));
  EXPECT_TRUE(Ui().ShowSpin->isCheckable());
  EXPECT_FALSE(Ui().ShowSpin->isChecked());
  EXPECT_TRUE(Ui().ShowNumbersOfPoints->isCheckable());
  EXPECT_FALSE(Ui().ShowNumbersOfPoints->isChecked());
  // This menu belongs to the window but must not be shown: it is found by object name, and the
  // last loop checks that the menu bar has no entry for it.
  const auto* manager = form_->findChild<QMenu*>("Manager1");
  ASSERT_NE(manager, nullptr);
  QStringList hidden;
  for (const QAction* a : manager->actions()) hidden << a->text();
  EXPECT_EQ(hidden, (QStringList{"Left", "Right", "Up", "Down"}));
  for (const QAction* a : form_->menuBar()->actions()) EXPECT_NE(a->text(), "Manager");
}

}  // namespace
