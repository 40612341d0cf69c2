/*
 * Drives the real main window through its buttons, menu actions, keys and mouse, then checks the
 * model, the drawn picture and the listing. The fixture keeps files in a temporary folder and
 * swaps message boxes, file choosers and the help viewer for recorders, so no test waits on a user
 * there. A test writes its start file and structure first, then calls Open, because start-up reads
 * them. Several tests put "other" into the model's FileName as a marker: a window repaint in taons
 * mode puts the start name back, while the window's own drawing leaves the marker alone.
 */
#include "ui/main_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <memory>

#include "model/structure_file.h"
#include "ui/about_box.h"
#include "ui/drawing_area.h"
#include "ui/edit_dlg.h"
#include "ui/listing_view.h"
#include "window_test_util.h"
#include "view/memory_canvas.h"
#include "view/spiral_view.h"

namespace {

// Taon dots and the spiral's number labels use this colour, so counting it tells the taons view
// from a spiral without numbers.
QRgb Lime() {
  return qRgb(0, 255, 0);
}
QRgb Red() {
  return qRgb(255, 0, 0);
}

// Counts exact matches only. qRgb gives alpha 255 and pixel() returns alpha too, so a blended or
// nearly equal shade is not counted.
int CountOf(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
  return n;
}

// A structure of three present taons, with a time step and the pair rule switched on.
void WriteThreeTaonStructure(const std::string& path) {
  // The values are chosen to be told apart in the listing and the picture: A is 2, 3 and 4, and
  // taon 1 has X = 1 but V = 0.25, so a cell shows whether coordinates or velocities are on
  // display.
  Model s;
  s.Dt = 0.05L;
  s.PairRemoval = true;
  for (int i = 1; i <= 3; ++i) {
    s.DaoPresent[i] = true;
    s.DaoA[i] = i + 1;
    s.DaoB[i] = 0.5L;
  }
  s.DaoX[1] = 1;
  s.DaoY[1] = 5;
  s.DaoZ[1] = -0.5L;
  s.DaoV[1] = 0.25L;
  s.DaoX[2] = -1;
  s.DaoX[3] = 0.5L;
  s.DaoZ[3] = 0.5L;
  WriteStructureFile(s, path);
}

// Processes events until `done` holds or two seconds have gone.
template <class F>
bool WaitFor(F done) {
  // The condition is tested before the clock, so one that already holds returns at once without
  // running any events, and one that comes true in the last wait still counts. qWait runs the
  // event loop, which lets timers, resizes and paints arrive meanwhile.
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 2000) return false;
    QTest::qWait(10);
  }
  return true;
}

// Owns everything a window test needs. The window works on the model it was given by reference, so
// form_ has to be destroyed before m_ is destroyed or replaced; TearDown does that, and the order
// of the members does it again.
class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The C locale makes number texts independent of the machine: 0.05 is shown with a point, as
    // the expectations spell it. It has to be set before the window is created and fills its
    // boxes.
    savedLocale_ = QLocale();
    QLocale::setDefault(QLocale::c());
    m_ = std::make_unique<Model>();
    m_->StartFilePath = Path("Start.gwom");
    // The seams stand where a modal box would otherwise block the test. Errors and messages are
    // collected in lists, a question is answered with no, and both file choosers act as if
    // cancelled. A test may replace a seam after this, as the failing help viewer does.
    Seams().ShowError = [this](QWidget*, const QString& s) { errors_ << s; };
    Seams().ShowInformation = [this](QWidget*, const QString& s) { infos_ << s; };
    Seams().Confirm = [](QWidget*, const QString&) { return false; };
    Seams().ChooseOpenFile = [](QWidget*, const FileChoice&) { return std::nullopt; };
    Seams().ChooseSaveFile = [](QWidget*, const FileChoice&) { return std::nullopt; };
    Seams().OpenHelpFile = [this](const QString& path) {
      helps_ << path;
      return true;
    };
  }

  void TearDown() override {
    // The window goes first, while the recorders are still in place, so nothing it might report
    // while closing can open a real box. The recorders capture this fixture and must not stay
    // installed after it.
    form_.reset();
    ResetSeams();
    QLocale::setDefault(savedLocale_);
  }

  // Only builds a name inside the temporary folder; nothing is created, so a test can also use it
  // for a file that is meant to be absent.
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  // The start file holds just the structure's path, without a line end. An empty name still
  // creates the file, which is a different case from having no start file.
  void WriteStart(const std::string& name) { WriteBytes(m_->StartFilePath, name); }

  // Creates the window (FormCreate runs) and shows it.
  TMainForm& Open() {
    // The start file and the structure it names must be on disk by now. Changes to them after this
    // line do not take part in the start-up being tested.
    form_ = std::make_unique<TMainForm>(*m_);
    form_->SetHelpFolder(dir_.filePath("help"));
    form_->show();
    // An EXPECT, since the ASSERT macros can only be used in functions that return nothing. The
    // events processed next deliver what showing the window has queued, so a test starts from a
    // settled picture.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    QCoreApplication::processEvents();
    return *form_;
  }

  void Activate() {
    // Qt matches window shortcuts against the active window and gives the keyboard focus only
    // there, so tests that depend on either call this after Open.
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  const MainFormControls& Ui() const { return form_->Ui(); }
  QImage Picture() const { return form_->ImageCanvas().Image(); }
  // Column 0 and row 0 are the fixed cells, so taon i is in row i, and columns 1 to 5 hold its
  // values. The table's item model leaves the fixed cells out, which makes its indexes one lower:
  // Cell(3, 1) is index (0, 2).
  QString Cell(int col, int row) const { return form_->Listing().CellText(col, row); }
  // Counts the rows whose first value, A, is filled, starting below the title row. The three-taon
  // structure gives 3 and the spiral without a structure gives 0.
  int RowsWithValues() const {
    int rows = 0;
    for (int r = 1; r < ListingRows; ++r) rows += !Cell(1, r).isEmpty();
    return rows;
  }

  QTemporaryDir dir_;
  QLocale savedLocale_;
  std::unique_ptr<Model> m_;
  std::unique_ptr<TMainForm> form_;
  QStringList errors_, infos_, helps_;
};

// --- Start-up ------------------------------------------------------------------------------

enum class StartFile { Missing, Empty, NamesMissingStructure, NamesStructure };

// Runs start-up once for each state of the start file and compares the whole visible result with
// one table row. A null name in the row means the path written to the start file is expected,
// which is known only at run time.
TEST_F(MainFormTest, EachStartPathShowsItsViewNameButtonAndListing) {
  struct Case {
    StartFile start;
    bool spiral;
    const char* fname;  // nullptr: the structure's name
    bool goEnabled;
    const char* fileName;  // nullptr: the structure's name
    int rowsWithValues;
    const char* corner;
    const char* dt;
  };
  const Case cases[] = {
      {StartFile::Missing, true, "File Name", false, "ThetraSpiral", 0, "=A= false", "0"},
      {StartFile::Empty, true, "File Name", false, "ThetraSpiral", 0, "=A= false", "0"},
      {StartFile::NamesMissingStructure, false, "The easy square", true, nullptr, 4, "=A= false",
       "0"},
      {StartFile::NamesStructure, false, nullptr, true, nullptr, 3, "=A= true", "0.05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.start));
    // Each pass gets a new model, so nothing of the previous start-up remains in it. The temporary
    // folder is shared by all passes, and so is the error list, which must therefore stay empty
    // from the first pass to the last.
    SetUp();
    const std::string structure = Path("ring.gwo");
    // Needed because the folder is shared: start-up creates a missing start file, so the first
    // case leaves an empty one behind, and each later case must write its own state from nothing.
    QFile::remove(QString::fromStdString(m_->StartFilePath));
    if (c.start == StartFile::Empty) WriteStart("");
    if (c.start == StartFile::NamesMissingStructure) WriteStart(Path("absent.gwo"));
    if (c.start == StartFile::NamesStructure) {
      WriteThreeTaonStructure(structure);
      WriteStart(structure);
    }
    // Read only where the table row has a null name, which is in the two cases where the start
    // file names a structure.
    const std::string named =
        c.start == StartFile::NamesMissingStructure ? Path("absent.gwo") : structure;

    Open();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
    EXPECT_EQ(m_->SpiralMode, c.spiral);
    EXPECT_EQ(Ui().FName->text().toStdString(), c.fname ? std::string(c.fname) : named);
    EXPECT_EQ(Ui().Go->isEnabled(), c.goEnabled);
    EXPECT_EQ(m_->FileName, c.fileName ? std::string(c.fileName) : named);
    EXPECT_EQ(RowsWithValues(), c.rowsWithValues);
    // The corner shows the pair rule. It is true only for the written structure, whose PairRemoval
    // is on.
    EXPECT_EQ(Cell(0, 0), c.corner);
    EXPECT_EQ(Cell(0, 48), "48");
    EXPECT_EQ(Ui().EditDT->text(), c.dt);
    EXPECT_EQ(Ui().LTime->text(), "0");
    // The spiral is red and white; the taons are lime dots.
    EXPECT_EQ(CountOf(Picture(), Red()) > 0, c.spiral);
    EXPECT_EQ(CountOf(Picture(), Lime()) > 0, !c.spiral);
    EXPECT_EQ(form_->View().ShiftStep, 5.0L);
    EXPECT_EQ(form_->View().ScaleStep, 3.0L);
    EXPECT_EQ(form_->View().AngleStep, 0.01L);
    EXPECT_TRUE(m_->Stopped);
    // Holds for the Missing case too, because start-up creates the file it did not find.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(m_->StartFilePath)));
    // Destroys this pass's window before the next SetUp replaces the model it refers to.
    TearDown();
  }
}

TEST_F(MainFormTest, MissingStartFileIsCreatedEmpty) {
  Open();
  QFile start(QString::fromStdString(m_->StartFilePath));
  ASSERT_TRUE(start.exists());
  EXPECT_EQ(start.size(), 0);
}

TEST_F(MainFormTest, StartFileNamingAMissingStructureKeepsTheNameForALaterSave) {
  WriteStart(Path("absent.gwo"));
  Open();
  // Both names keep the absent path although the name box shows the built-in structure's title, so
  // the text in the box cannot be taken for the file name in this state.
  EXPECT_EQ(m_->StartFileName, Path("absent.gwo"));
  EXPECT_EQ(m_->FileName, Path("absent.gwo"));
  EXPECT_EQ(Ui().FName->text(), "The easy square");
  EXPECT_EQ(m_->TaonCount, 48);
}

TEST_F(MainFormTest, LoadedStructureShowsItsCommentary) {
  WriteThreeTaonStructure(Path("ring.gwo"));
  // The commentary lies beside the structure under the same base name with the ending txt. Its CR
  // LF pair must come out as a single line break.
  WriteBytes(Path("ring.txt"), "first line\r\nsecond line");
  WriteStart(Path("ring.gwo"));
  Open();
  EXPECT_EQ(Ui().Comment->toPlainText(), "first line\nsecond line");
}

TEST_F(MainFormTest, StructureWithoutCommentaryKeepsTheMemoText) {
  WriteThreeTaonStructure(Path("ring.gwo"));
  // No ring.txt is written here, so the memo must keep the text it had before loading.
  WriteStart(Path("ring.gwo"));
  Open();
  EXPECT_EQ(Ui().Comment->toPlainText(), "No Comment");
}

// A file error at start-up is shown, skips its file step and leaves a window that works.
TEST_F(MainFormTest, ShortStructureFileIsShownAndTheWindowStillWorks) {
  // A hundred bytes are too few for a structure record. They are ones rather than zeros, since
  // zeros copied into the presence flags would look the same as a fresh model.
  WriteBytes(Path("short.gwo"), std::string(100, '\1'));
  WriteStart(Path("short.gwo"));
  Open();
  // An ASSERT, because the next check reads errors_[0] and must not run on an empty list.
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains(QString::fromStdString(Path("short.gwo"))))
      << errors_[0].toStdString();
  // Done before the read: taons mode, Go, the name; the short record is not applied.
  EXPECT_FALSE(m_->SpiralMode);
  EXPECT_TRUE(Ui().Go->isEnabled());
  EXPECT_EQ(Ui().FName->text().toStdString(), Path("short.gwo"));
  for (int i = 1; i <= 48; ++i) EXPECT_FALSE(m_->DaoPresent[i]) << i;
  // The rest of start-up ran: the steps, the idle state, the listing's numbers.
  EXPECT_EQ(form_->View().ShiftStep, 5.0L);
  EXPECT_EQ(form_->View().ScaleStep, 3.0L);
  EXPECT_EQ(form_->View().AngleStep, 0.01L);
  EXPECT_TRUE(m_->Stopped);
  EXPECT_EQ(Ui().EditDT->text(), "0");
  // Zoom and shift answer at once; the first press of Go starts a run.
  const long double scale = m_->Scale;
  QTest::keyClick(form_.get(), Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(m_->ShiftX, 5.0L);
  Ui().DaoForvard->click();
  EXPECT_NE(m_->Scale, scale);
  // The press of Go below does not return until the run ends, so the press that stops it has to be
  // queued beforehand. It fires after about 50 ms from the events handled during the run; without
  // it the test would stay inside the click.
  QTimer::singleShot(50, [this] { Ui().Go->click(); });
  Ui().Go->click();
  EXPECT_GT(m_->Time, 0);
  EXPECT_TRUE(m_->Stopped);
}

TEST_F(MainFormTest, StartFileThatCannotBeCreatedIsShownAndTheSpiralWorks) {
  // The parent folder does not exist, so creating the start file fails. Start-up must report this
  // once and go on with the spiral, as it does when the file can be created.
  m_->StartFilePath = Path("no-such-folder/Start.gwom");
  Open();
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(m_->SpiralMode);
  EXPECT_EQ(m_->FileName, "ThetraSpiral");
  EXPECT_EQ(Ui().FName->text(), "File Name");
  EXPECT_EQ(form_->View().ShiftStep, 5.0L);
  EXPECT_TRUE(m_->Stopped);
  QTest::keyClick(form_.get(), Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(m_->ShiftX, 5.0L);
}

// --- Controls and layout -------------------------------------------------------------------

TEST_F(MainFormTest, EveryControlAndMenuItemIsFoundByItsName) {
  Open();
  const char* names[] = {"Bevel",
                         "Blockade",
                         "Pan",
                         "PageControl",
                         "TabSheet1",
                         "TabSheet2",
                         "DaonsTable",
                         "Comment",
                         "FName",
                         "Panel1",
                         "RadioGroup1",
                         "PEGravons",
                         "EGravons",
                         "PESGravons",
                         "Contour",
                         "LTime",
                         "Label1",
                         "ShowList",
                         "Cool",
                         "Null00",
                         "DtLabel",
                         "EditDT",
                         "TrackBar",
                         "DaoBack",
                         "DaoTeta",
                         "DaoPsi",
                         "DaoPhi",
                         "DaoStop",
                         "DaoPhi1",
                         "DaoForvard",
                         "DaoTeta1",
                         "DaoPsi1",
                         "ShapeLime",
                         "ShapeRed",
                         "Go",
                         "Timer",
                         "MainMenu",
                         "New1",
                         "Open1",
                         "Save1",
                         "Saveas1",
                         "Exit1",
                         "Images",
                         "Daons1",
                         "Spiral1",
                         "ShowSpin",
                         "ShowNumbersOfPoints",
                         "MoveToCenter",
                         "Left1",
                         "Right1",
                         "Up1",
                         "Down1",
                         "Help1",
                         "RusHelp",
                         "PolHelp",
                         "About1"};
  // Looks for plain QObjects because some of the names, such as Timer and the menu actions, do not
  // belong to widgets. EXPECT goes on after a failure, so one run lists every missing name.
  for (const char* name : names) EXPECT_NE(form_->findChild<QObject*>(name), nullptr) << name;
}

TEST_F(MainFormTest, MenuItemsCarryTheirShortcutsAndCheckMarks) {
  Open();
  struct Item {
    const char* name;
    const char* text;
    QKeySequence key;
    bool checkable;
  };
  // An empty key sequence means the item must have no shortcut. Only the two items that switch a
  // display flag are checkable, and both start unchecked.
  const Item items[] = {
      {"New1", "New", QKeySequence(Qt::Key_F2), false},
      {"Open1", "Open", QKeySequence(Qt::Key_F3), false},
      {"Save1", "Save", QKeySequence(Qt::CTRL | Qt::Key_S), false},
      {"Saveas1", "Save As ...", QKeySequence(), false},
      {"Exit1", "Exit", QKeySequence(Qt::ALT | Qt::Key_X), false},
      {"Daons1", "Taons", QKeySequence(Qt::Key_F5), false},
      {"Spiral1", "Spiral", QKeySequence(), false},
      {"ShowSpin", "ShowSpin", QKeySequence(Qt::Key_F6), true},
      {"ShowNumbersOfPoints", "Show Numbers of Points", QKeySequence(Qt::Key_F7), true},
      {"MoveToCenter", "Move to center", QKeySequence(Qt::Key_F8), false},
      {"Left1", "Left", QKeySequence(Qt::CTRL | Qt::Key_Left), false},
      {"Help1", "English Help", QKeySequence(Qt::Key_F1), false},
      {"RusHelp", "Russian Help", QKeySequence(Qt::CTRL | Qt::Key_F1), false},
      {"PolHelp", "Poland Help", QKeySequence(Qt::SHIFT | Qt::Key_F1), false},
      {"About1", "About", QKeySequence(), false},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    auto* action = form_->findChild<QAction*>(item.name);
    // Stops before the pointer is used; the trace above tells which name was not found.
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), item.text);
    EXPECT_EQ(action->shortcut(), item.key);
    EXPECT_EQ(action->isCheckable(), item.checkable);
    EXPECT_FALSE(action->isChecked());
  }
}

TEST_F(MainFormTest, FirstLayoutFitsTheDesign) {
  Open();
  EXPECT_EQ(Ui().Client->size(), QSize(596, 378));
  EXPECT_EQ(Ui().Pan->geometry(), QRect(0, 196, 596, 182));
  // The panel is placed from the right edge: 596 - 1 - 243 = 352. The widths checked below follow
  // from this number.
  EXPECT_EQ(Ui().Panel1->x(), 352);
  EXPECT_EQ(Ui().Area->geometry(), QRect(0, 0, 596, 196));
  EXPECT_EQ(Picture().size(), QSize(596, 196));
  EXPECT_EQ(Ui().Blockade->geometry(), QRect(0, 0, 593, 17));
  // The resize fit from Panel1's left edge 352.
  EXPECT_EQ(Ui().FName->width(), 350);
  EXPECT_EQ(Ui().PageControl->width(), 347);
  EXPECT_EQ(Ui().DaonsTable->width(), 345);
  // A sixth of what is left after 35 pixels, rounded down: (352 - 35) / 6 = 52.
  EXPECT_EQ(Ui().DaonsTable->ColumnWidth(), 52);
  EXPECT_EQ(Ui().Comment->size(), QSize(350, 123));
  EXPECT_EQ(m_->CenterX, (form_->OuterWidth() + 1) / 2 - (form_->OuterWidth() % 4 == 2 ? 1 : 0));
  EXPECT_EQ(m_->CenterY, 98);
  const ViewState& v = form_->View();
  // The right limit is the outer width of the window with its frame, while the bottom limit is the
  // height of the picture, so the two do not describe the canvas rectangle.
  EXPECT_EQ(v.AreaRight, form_->frameGeometry().width());
  EXPECT_EQ(v.AreaBottom, 196);
}

TEST_F(MainFormTest, ControlsStartAsDesigned) {
  Open();
  EXPECT_EQ(form_->windowTitle(), "Orvendel");
  EXPECT_TRUE(Ui().Blockade->isChecked());
  EXPECT_TRUE(Ui().Contour->isChecked());
  EXPECT_TRUE(Ui().ShowList->isChecked());
  EXPECT_FALSE(Ui().Cool->isChecked());
  EXPECT_TRUE(Ui().PEGravons->isChecked());
  // The middle position goes with the start steps checked elsewhere, 0.01 for angles and 3 for
  // scale.
  EXPECT_EQ(Ui().TrackBar->value(), 5);
  EXPECT_EQ(Ui().TrackBar->minimum(), 0);
  EXPECT_EQ(Ui().TrackBar->maximum(), 10);
  EXPECT_EQ(Ui().TrackBar->tickPosition(), QSlider::TicksBelow);
  EXPECT_EQ(Ui().PageControl->currentWidget(), Ui().TabSheet1);
  EXPECT_EQ(Ui().PageControl->tabText(0), "Listing");
  EXPECT_EQ(Ui().PageControl->tabText(1), "Commentary");
  EXPECT_EQ(Ui().Null00->text(), "0");
  EXPECT_TRUE(Ui().Null00->isEnabled());
  EXPECT_EQ(Ui().Timer->interval(), 300);
  // The timer runs from the start although ShowSpin is off; whether its ticks turn the spiral
  // depends on that flag.
  EXPECT_TRUE(Ui().Timer->isActive());
  // Contour lies over the two formula buttons at its place.
  EXPECT_EQ(Ui().Panel1->childAt(20, 20), Ui().Contour);
  // Forty-eight taons by five values. The fixed row and column are not counted, as the table shows
  // them in its headers.
  EXPECT_EQ(Ui().DaonsTable->model()->rowCount(), 48);
  EXPECT_EQ(Ui().DaonsTable->model()->columnCount(), 5);
  // The section size includes the grid line, so it is taken off to get the cell's own height.
  EXPECT_EQ(Ui().DaonsTable->verticalHeader()->sectionSize(0) - ListingView::GridLine, 18);
}

// Halves go to the even neighbour: 605 gives 302.5 and so 302, 607 gives 303.5 and so 304, while
// 604 halves exactly to 302. Rounding halves always up or always down would fail one of the first
// two.
TEST_F(MainFormTest, CenterXRoundsHalfTheOuterWidthToEven) {
  Open();
  const std::pair<int, int> cases[] = {{605, 302}, {607, 304}, {604, 302}};
  for (auto [width, center] : cases) {
    // The outer width includes whatever frame the platform puts around the window.
    const int frame = form_->frameGeometry().width() - form_->width();
    // resize() sets the size without the frame, so the frame is subtracted to reach the wanted
    // outer width.
    form_->resize(width - frame, form_->height());
    // The platform may apply a new size later, so the test waits for it instead of reading the old
    // width.
    ASSERT_TRUE(WaitFor([&] { return form_->OuterWidth() == width; }))
        << form_->OuterWidth() << " " << form_->width();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_->CenterX, center) << width;
  }
}

TEST_F(MainFormTest, ResizeRefitsTheBottomControlsAndTheCanvas) {
  Open();
  form_->resize(700, form_->height() + 50);
  ASSERT_TRUE(WaitFor([&] { return Ui().Client->width() == 700; }));
  QCoreApplication::processEvents();
  const int w = Ui().Panel1->x();
  // The same rule as in the first layout: 700 - 1 - 243 = 456, which makes the name box 454 wide
  // and a column (456 - 35) / 6 = 70.
  EXPECT_EQ(w, 700 - 1 - 243);
  EXPECT_EQ(Ui().FName->width(), w - 2);
  EXPECT_EQ(Ui().DaonsTable->ColumnWidth(), (w - 35) / 6);
  // The bottom panel keeps its height of 182, so the 50 added pixels all go to the picture: 428 -
  // 182 = 246, with the centre at 123.
  EXPECT_EQ(Ui().Pan->y(), 378 + 50 - 182);
  EXPECT_EQ(Picture().size(), QSize(700, Ui().Pan->y()));
  EXPECT_EQ(m_->CenterY, (378 + 50 - 182) / 2);
}

// --- Drawing, painting and the canvas ------------------------------------------------------

TEST_F(MainFormTest, TaonDotLandsAtItsClientPixel) {
  WriteThreeTaonStructure(Path("ring.gwo"));
  WriteStart(Path("ring.gwo"));
  Open();
  // Taon 1 at (1, 5, -0.5): 60 pixels right of the centre and 30 up; Y plays no part.
  const int x = m_->CenterX + 60, y = m_->CenterY - 30;
  // The dot covers two by two pixels with its upper left corner at (x, y). At 60 pixels to a unit,
  // the Y of 5 would move it by 300 pixels if it were mixed into the projection by mistake.
  const QImage picture = Picture();
  for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
    EXPECT_EQ(picture.pixel(x + dx, y + dy), Lime()) << dx << "," << dy;
  EXPECT_EQ(picture.pixel(x - 1, y), qRgb(0, 0, 0));
  // The screen shows the canvas as it is.
  const QImage shown = Ui().Area->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(x, y), Lime());
}

TEST_F(MainFormTest, RepaintInTaonsModeTakesTheStartNameButOwnDrawingDoesNot) {
  WriteThreeTaonStructure(Path("ring.gwo"));
  WriteStart(Path("ring.gwo"));
  Open();
  // The marker: it survives as long as only the window's own drawing runs and is replaced by the
  // start name once a window repaint does.
  m_->FileName = "other";
  QTest::mouseClick(Ui().DaoStop, Qt::LeftButton);
  form_->RedrawCurrentView();
  Ui().Area->repaint();
  QTest::qWait(20);
  EXPECT_EQ(m_->FileName, "other");

  // The system asks for the window again.
  form_->hide();
  // Hiding and showing makes the platform ask for the whole window, which a call of repaint() on
  // the area above does not count as.
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  QCoreApplication::processEvents();
  EXPECT_EQ(m_->FileName, Path("ring.gwo"));
}

TEST_F(MainFormTest, ClosingTheAboutBoxRepaintsAfterTheCommand) {
  WriteThreeTaonStructure(Path("ring.gwo"));
  WriteStart(Path("ring.gwo"));
  Open();
  // The box is a local object, so it is gone before TearDown destroys the window it was given.
  TAboutBox about(form_.get());
  form_->SetAboutBox(&about);
  // The window sits off the middle, so a box centred over it would be off the middle too.
  form_->move(0, 0);
  QCoreApplication::processEvents();
  m_->FileName = "other";
  QString title;
  QSize size;
  QPoint centre;
  // Queued before the command, because the trigger below returns only when the modal box has
  // closed. The lambda runs inside the box's event loop, copies what is to be checked while the
  // box is up, and then closes it.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    size = box->size();
    centre = box->frameGeometry().center();
    auto* ok = box->findChild<QPushButton*>("OKButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->geometry(), QRect(135, 188, 75, 25));
    ok->click();
  });
  Ui().About1->trigger();
  EXPECT_EQ(title, "About");
  EXPECT_EQ(size, QSize(343, 222));
  const QPoint screenCentre = form_->screen()->availableGeometry().center();
  // Two pixels are allowed for rounding when the box and the screen are halved.
  EXPECT_LE((centre - screenCentre).manhattanLength(), 2)
      << centre.x() << "," << centre.y() << " vs " << screenCentre.x() << "," << screenCentre.y();
  // As a real repaint message: after the command has returned.
  EXPECT_EQ(m_->FileName, "other");
  // Delivers the repaint that closing the box has queued; the marker was still there just before.
  QCoreApplication::processEvents();
  EXPECT_EQ(m_->FileName, Path("ring.gwo"));
}

TEST_F(MainFormTest, ClosingTheEditorRepaints) {
  WriteThreeTaonStructure(Path("ring.gwo"));
  WriteStart(Path("ring.gwo"));
  Open();
  TEditDlg editor(*m_, form_.get());
  form_->SetEditDlg(&editor);
  editor.show();
  QCoreApplication::processEvents();
  m_->FileName = "other";
  // Hiding must only queue the repaint, so the marker is still there right after it and gone once
  // events have been processed.
  editor.hide();
  EXPECT_EQ(m_->FileName, "other");
  QCoreApplication::processEvents();
  EXPECT_EQ(m_->FileName, Path("ring.gwo"));
}

TEST_F(MainFormTest, SeveralBoxesInOneCommandGiveOneRepaint) {
  Open();
  // Each drawing of the spiral turns its points once more by the turn angles.
  m_->Teta = 0.01L;
  // A copy taken before any box serves as the reference. It is drawn exactly once, so its turned
  // points show what one repaint does to the model, and a second repaint of the window would turn
  // the real points further.
  Model once = *m_;
  MemoryCanvas scratch(10, 10);
  DrawSpiral(once, scratch, form_->View());
  form_->ShowInformation("one");
  form_->ShowInformation("two");
  QCoreApplication::processEvents();
  // Gives a second queued repaint, if there were one, another chance to run before the comparison.
  QCoreApplication::processEvents();
  EXPECT_EQ(infos_.size(), 2);
  for (int k = 1; k <= 19; ++k) {
    EXPECT_EQ(m_->ViewY[k], once.ViewY[k]) << k;
    EXPECT_EQ(m_->ViewZ[k], once.ViewZ[k]) << k;
  }
}

TEST_F(MainFormTest, HiddenWindowGetsNoRepaintFromABox) {
  WriteThreeTaonStructure(Path("ring.gwo"));
  WriteStart(Path("ring.gwo"));
  Open();
  // The marker must stay: with the window hidden, the box leaves no repaint to be delivered.
  form_->hide();
  m_->FileName = "other";
  form_->ShowInformation("hello");
  QCoreApplication::processEvents();
  EXPECT_EQ(m_->FileName, "other");
}

// --- View commands -------------------------------------------------------------------------

TEST_F(MainFormTest, CtrlArrowsShiftThePictureEvenFromAnEditBox) {
  Open();
  Activate();
  struct Case {
    Qt::Key key;
    long double Model::*shift;
    long double expected;
  };
  const Case cases[] = {
      {Qt::Key_Left, &Model::ShiftX, -5},
      {Qt::Key_Right, &Model::ShiftX, 0},
      {Qt::Key_Up, &Model::ShiftY, -5},
      {Qt::Key_Down, &Model::ShiftY, 0},
  };
  // Each round of four keys ends with both shifts back at 0, so every focus position starts from
  // the same state and the same expected values fit.
  for (QWidget* focus : {static_cast<QWidget*>(form_.get()), static_cast<QWidget*>(Ui().EditDT),
                         static_cast<QWidget*>(Ui().Comment)}) {
    focus->setFocus();
    QCoreApplication::processEvents();
    for (const Case& c : cases) {
      // The key goes to the widget that has the focus, since an edit box could take Ctrl and an
      // arrow for its own cursor movement before the menu sees it.
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form_.get(),
                      c.key, Qt::ControlModifier);
      EXPECT_EQ((*m_).*c.shift, c.expected) << focus->objectName().toStdString() << " " << c.key;
    }
  }
}

TEST_F(MainFormTest, F1DoesNothing) {
  Open();
  Activate();
  // A full copy of the model to compare with. The key does belong to the English Help item, so the
  // point is that the command itself shows, opens and changes nothing.
  const Model before = *m_;
  const QString fname = Ui().FName->text();
  QTest::keyClick(form_.get(), Qt::Key_F1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(infos_.isEmpty());
  EXPECT_TRUE(errors_.isEmpty());
  EXPECT_TRUE(helps_.isEmpty());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(m_->ShiftX, before.ShiftX);
  EXPECT_EQ(m_->Scale, before.Scale);
  EXPECT_EQ(m_->FileName, before.FileName);
  EXPECT_EQ(Ui().FName->text(), fname);
}

TEST_F(MainFormTest, HelpCommandsOpenTheirFileOrSayWhichIsMissing) {
  Open();
  Activate();
  const std::pair<Qt::KeyboardModifier, const char*> cases[] = {
      {Qt::ControlModifier, "ZevHlpru.hlp"}, {Qt::ShiftModifier, "ZevHlppl.hlp"}};
  for (auto [modifier, file] : cases) {
    SCOPED_TRACE(file);
    // Both lists are emptied for each key, so the counts below belong to this command alone.
    infos_.clear();
    helps_.clear();
    QTest::keyClick(form_.get(), Qt::Key_F1, modifier);
    ASSERT_EQ(infos_.size(), 1);
    EXPECT_TRUE(infos_.front().contains(file)) << infos_.front().toStdString();
    EXPECT_TRUE(helps_.isEmpty());

    // The second half repeats the key with the file in place: now there must be no message, and
    // the viewer must be handed the full path. The second file is still missing when its turn
    // comes, although the folder already exists.
    QDir().mkpath(dir_.filePath("help"));
    WriteBytes(dir_.filePath("help/" + QString(file)).toStdString(), "help");
    infos_.clear();
    QTest::keyClick(form_.get(), Qt::Key_F1, modifier);
    EXPECT_TRUE(infos_.isEmpty());
    ASSERT_EQ(helps_.size(), 1);
    EXPECT_EQ(helps_.front(), dir_.filePath("help/" + QString(file)));
  }
}

TEST_F(MainFormTest, HelpViewerThatFailsIsReported) {
  Open();
  QDir().mkpath(dir_.filePath("help"));
  WriteBytes(dir_.filePath("help/ZevHlpru.hlp").toStdString(), "help");
  // Replaces the fixture's viewer, which reports success, with one that fails. The file exists
  // here, so the message can only come from the failed opening.
  Seams().OpenHelpFile = [](const QString&) { return false; };
  Ui().RusHelp->trigger();
  ASSERT_EQ(infos_.size(), 1);
  EXPECT_TRUE(infos_.front().contains("ZevHlpru.hlp"));
}

TEST_F(MainFormTest, SpeedButtonsZoomAndTurn) {
  WriteThreeTaonStructure(Path("ring.gwo"));
  WriteStart(Path("ring.gwo"));
  Open();
  QTest::mouseClick(Ui().DaoBack, Qt::LeftButton);
  // One press changes the scale by three steps: 120 - 3 * 3 = 111, and the opposite button brings
  // it back to 120.
  EXPECT_EQ(m_->Scale, 111.0L);
  QTest::mouseClick(Ui().DaoForvard, Qt::LeftButton);
  EXPECT_EQ(m_->Scale, 120.0L);
  const std::pair<QToolButton*, long double Model::*> turns[] = {{Ui().DaoTeta, &Model::ViewTeta},
                                                                 {Ui().DaoPsi, &Model::ViewPsi},
                                                                 {Ui().DaoPhi1, &Model::ViewPhi}};
  for (auto [button, viewAngle] : turns) {
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ((*m_).*viewAngle, -0.01L) << button->objectName().toStdString();
  }
  // With taons on view the buttons turn the view angles only; the turn angles that the spiral uses
  // stay at 0.
  EXPECT_EQ(m_->Teta, 0.0L);
  EXPECT_EQ(m_->Psi, 0.0L);
  EXPECT_EQ(m_->Phi, 0.0L);
  m_->ShiftX = 7;
  m_->Scale = 50;
  Ui().MoveToCenter->trigger();
  EXPECT_EQ(m_->ShiftX, 0.0L);
  EXPECT_EQ(m_->Scale, 120.0L);
  // Moving to the centre resets the shift and the scale but keeps the direction of view.
  EXPECT_EQ(m_->ViewTeta, -0.01L);
}

TEST_F(MainFormTest, MouseDragsInThePictureTurnAndZoom) {
  WriteThreeTaonStructure(Path("ring.gwo"));
  WriteStart(Path("ring.gwo"));
  Open();
  QTest::mousePress(Ui().Area, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseRelease(Ui().Area, Qt::LeftButton, {}, QPoint(110, 100));
  // Ten pixels to the right at 0.01 each. The product is written out in long double, so that the
  // exact comparison does not depend on how a literal 0.1 rounds.
  EXPECT_EQ(m_->ViewPhi, -(10 * 0.01L));
  EXPECT_EQ(m_->Phi, 0.0L);
  QTest::mousePress(Ui().Area, Qt::RightButton, {}, QPoint(50, 60));
  QTest::mouseRelease(Ui().Area, Qt::RightButton, {}, QPoint(50, 50));
  // Ten pixels up at a scale step of 3 add 30 to the starting 120.
  EXPECT_EQ(m_->Scale, 150.0L);
  const ViewState& v = form_->View();
  // Each mouse button remembers its own starting point, so the right drag must leave the left
  // one's at 100.
  EXPECT_EQ(v.RightDownX, 50);
  EXPECT_EQ(v.RightDownY, 60);
  EXPECT_EQ(v.LeftDownX, 100);
}

TEST_F(MainFormTest, TrackBarSetsTheStepsWithoutDrawing) {
  Open();
  const QImage before = Picture();
  // The two ends of the bar show that the steps do not grow evenly: the angle step goes from
  // 0.0005 to 2, and the scale step from 0.5 to 50.
  Ui().TrackBar->setValue(0);
  EXPECT_EQ(form_->View().AngleStep, 0.0005L);
  EXPECT_EQ(form_->View().ScaleStep, 0.5L);
  Ui().TrackBar->setValue(10);
  EXPECT_EQ(form_->View().AngleStep, 2.0L);
  EXPECT_EQ(form_->View().ScaleStep, 50.0L);
  EXPECT_EQ(Picture(), before);
}

TEST_F(MainFormTest, ShowSpinAndNumbersToggleFlagAndCheckMarkTogether) {
  Open();
  Activate();
  QTest::keyClick(form_.get(), Qt::Key_F6);
  EXPECT_TRUE(form_->View().ShowSpinFlag);
  EXPECT_TRUE(Ui().ShowSpin->isChecked());
  // The second press must bring back both the flag and the check mark; if only one of them
  // followed, they would disagree from then on.
  QTest::keyClick(form_.get(), Qt::Key_F6);
  EXPECT_FALSE(form_->View().ShowSpinFlag);
  EXPECT_FALSE(Ui().ShowSpin->isChecked());

  // The spiral's labels are lime; they appear with the numbers.
  EXPECT_EQ(CountOf(Picture(), Lime()), 0);
  QTest::keyClick(form_.get(), Qt::Key_F7);
  EXPECT_TRUE(form_->View().ShowNumbersFlag);
  EXPECT_TRUE(Ui().ShowNumbersOfPoints->isChecked());
  EXPECT_GT(CountOf(Picture(), Lime()), 0);
}

TEST_F(MainFormTest, TimerTurnsTheSpiralWhileShowSpinIsOn) {
  Open();
  Ui().ShowSpin->trigger();
  // With a turn angle of 0 the points would stay where they are, and a tick could not be seen in
  // ViewZ.
  m_->Teta = 0.1L;
  const long double z = m_->ViewZ[4];
  EXPECT_TRUE(WaitFor([&] { return m_->ViewZ[4] != z; }));
  Ui().ShowSpin->trigger();
  QCoreApplication::processEvents();
  const long double stopped = m_->ViewZ[4];
  // Longer than the timer's 300 ms, so at least one tick falls into the wait and must leave the
  // points unchanged.
  QTest::qWait(400);
  EXPECT_EQ(m_->ViewZ[4], stopped);
}

TEST_F(MainFormTest, SpiralCommandShowsTheSpiralAndDisablesTheRunButtons) {
  WriteThreeTaonStructure(Path("ring.gwo"));
  WriteStart(Path("ring.gwo"));
  Open();
  // Checked first, so that the disabled buttons below are the work of the command and not of
  // start-up.
  ASSERT_TRUE(Ui().Go->isEnabled());
  Ui().Spiral1->trigger();
  EXPECT_TRUE(m_->SpiralMode);
  EXPECT_FALSE(Ui().Go->isEnabled());
  EXPECT_FALSE(Ui().Null00->isEnabled());
  EXPECT_GT(CountOf(Picture(), Red()), 0);
  EXPECT_EQ(CountOf(Picture(), Lime()), 0);
}

TEST_F(MainFormTest, ContourBoxIsWhatTheTaonsViewReads) {
  Open();
  // The box starts checked, so it is cleared first; the view's flag must follow in both
  // directions.
  Ui().Contour->setChecked(false);
  EXPECT_FALSE(form_->View().Contour);
  Ui().Contour->setChecked(true);
  EXPECT_TRUE(form_->View().Contour);
}

TEST_F(MainFormTest, ExitClosesTheWindow) {
  Open();
  // Closing only hides the window here. form_ still owns it, so it can be asked afterwards.
  Ui().Exit1->trigger();
  EXPECT_FALSE(form_->isVisible());
}

// --- Listing -------------------------------------------------------------------------------

TEST_F(MainFormTest, DoubleClickAnywhereOnTheGridTogglesVelocities) {
  WriteThreeTaonStructure(Path("ring.gwo"));
  WriteStart(Path("ring.gwo"));
  Open();
  ListingView* table = Ui().DaonsTable;
  // The corner is a separate button that the table has to find, and it is used as a click target
  // below.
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
    // The clicks build on each other: cell, column header, row header and corner each flip the
    // display once, so four working targets end at coordinates again, and one that does nothing is
    // caught at its own step.
    QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    velocities = !velocities;
    EXPECT_EQ(form_->ShowVelocities(), velocities);
    EXPECT_EQ(Cell(3, 0), velocities ? "u(x)" : "X");
    EXPECT_EQ(Cell(3, 1), velocities ? "0.25" : "1");
    // The header must change with the cells. Section 2 is column 3 of the listing, because the
    // fixed column is not counted.
    EXPECT_EQ(table->model()->headerData(2, Qt::Horizontal).toString(), Cell(3, 0));
  }
}

TEST_F(MainFormTest, GridShowsTheFixedCellsInItsHeaders) {
  WriteThreeTaonStructure(Path("ring.gwo"));
  WriteStart(Path("ring.gwo"));
  Open();
  QAbstractItemModel* model = Ui().DaonsTable->model();
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "A");
  EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), "Z");
  EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), "1");
  EXPECT_EQ(model->headerData(47, Qt::Vertical).toString(), "48");
  // Index (0, 0) is the A of taon 1, which is 1 + 1 = 2; index (2, 2) is the X of taon 3, 0.5.
  EXPECT_EQ(model->data(model->index(0, 0)).toString(), "2");
  EXPECT_EQ(model->data(model->index(2, 2)).toString(), "0.5");
  // Taon 4 is not present in this structure, so its row stays empty rather than showing zeros.
  EXPECT_EQ(model->data(model->index(3, 0)).toString(), "");
  EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_EQ(form_->Listing().CornerText(), "=A= true");
}

// Assistive technology reads the corner's text as it reads every other cell's.
TEST_F(MainFormTest, TheCornerCellIsExposedAndFollowsThePairRule) {
  Open();
  // The same interface is kept through all the changes below, so it has to follow the button's
  // text and not hold a copy from the time it was asked for.
  QAccessibleInterface* corner = QAccessible::queryAccessibleInterface(Ui().DaonsTable->CornerButton());
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->text(QAccessible::Name), "=A= false");
  m_->PairRemoval = true;
  // Setting the field in the model tells the table nothing; the refresh carries the new rule to
  // the corner.
  form_->RefreshListing();
  EXPECT_EQ(corner->text(QAccessible::Name), "=A= true");
  EXPECT_EQ(Ui().DaonsTable->CornerButton()->text(), "=A= true");
  m_->PairRemoval = false;
  form_->RefreshListing();
  EXPECT_EQ(corner->text(QAccessible::Name), "=A= false");
}

}  // namespace
