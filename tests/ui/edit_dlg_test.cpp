/*
 * Drives the gravon editor with simulated mouse and key events and checks what reaches its
 * controls, the model and the files on disk. The fixture holds a temporary folder, a model with
 * three known taons and one dialog bound to it, and replaces the save dialog and the error box by
 * lambdas that record their calls. Apart from the layout test, each test passes a script to Run,
 * which executes it inside the dialog's modal loop; the script must end by closing the dialog.
 * Stored values are checked afterwards, and several tests run the same dialog again to see what
 * carries over.
 */
#include "ui/edit_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "model/structure_file.h"
#include "ui/seams.h"

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The first eight stand in the order of SetTaon's values, A to W, so one index serves both. EditDT
// comes last so that loops up to 8 leave the time step alone.
const char* const NumberBoxes[] = {"EditA", "EditB", "EditX", "EditY", "EditZ",
                                   "EditV", "EditU", "EditW", "EditDT"};

class EditDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    savedLocale_ = QLocale();
    // The dialog is a member and therefore built before SetUp runs, under the previous locale and
    // before the model is filled. What the tests expect to see has to be loaded when the dialog is
    // shown.
    QLocale::setDefault(QLocale::c());

    m.Dt = 0.025L;
    m.FileName = "ThetraSpiral";
    m.StartFilePath = Path("Start.gwom");
    // Taons 1 and 3 are present and 2 is absent. Taon 2 still has values that are not zero, so a
    // test can tell kept values from cleared ones.
    SetTaon(1, true, {1.5L, -2, 0.25L, 3, -4, 0.125L, 5, -6});
    SetTaon(2, false, {7, 0, 8, 0, 0, 9, 0, 0});
    SetTaon(3, true, {2, 3, 4, 5, 6, 7, 8, 9});
    // Copies that only OK may touch, and only for present taons.
    for (Reals* copy : {&m.ViewX, &m.ViewY, &m.ViewZ, &m.NewX, &m.NewY, &m.NewZ, &m.NewV,
                        &m.NewU, &m.NewW})
      copy->fill(99);

    // The lambdas capture this, so they must not outlive the fixture; TearDown resets the seams
    // for that reason.
    Seams().ChooseSaveFile = [this](QWidget*, const FileChoice& c) {
      choices.push_back(c);
      // An empty answer stands for a cancelled dialog. The answer is not used up: it is returned
      // again until a test changes it.
      return answer;
    };
    Seams().ShowError = [this](QWidget*, const QString& message) { errors.push_back(message); };
  }

  void TearDown() override {
    // The seams and the default locale are global to the process, so a change left here would
    // reach the tests that run next.
    ResetSeams();
    QLocale::setDefault(savedLocale_);
  }

  // The values come in the order A, B, X, Y, Z, V, U, W. Taon numbers start at 1, and the view and
  // working copies are not touched.
  void SetTaon(int i, bool present, std::array<long double, 8> v) {
    m.DaoPresent[i] = present;
    m.DaoA[i] = v[0], m.DaoB[i] = v[1], m.DaoX[i] = v[2], m.DaoY[i] = v[3];
    m.DaoZ[i] = v[4], m.DaoV[i] = v[5], m.DaoU[i] = v[6], m.DaoW[i] = v[7];
  }

  std::string Path(const QString& name) const { return dir_.filePath(name).toStdString(); }

  // Shows the dialog modally and runs `script` while it is up; the result of exec().
  int Run(const std::function<void()>& script) {
    bool ran = false;
    // exec() blocks, so the script is queued first and starts once the dialog's event loop runs.
    QTimer::singleShot(0, &dlg, [&] {
      ran = true;
      EXPECT_EQ(QApplication::activeModalWidget(), &dlg);
      dlg.activateWindow();
      // Focus and key events need an active window, and activation may take the window system some
      // time.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
      script();
      // An open dialog would keep exec() from returning and hang the whole test program. This
      // turns a forgotten close, or an ASSERT that left the script early, into a failure instead.
      if (dlg.isVisible()) {
        ADD_FAILURE() << "the script left the dialog open";
        dlg.reject();
      }
    });
    const int result = dlg.exec();
    // The dialog could close before the timer fires; the script's checks would then be skipped
    // unnoticed.
    EXPECT_TRUE(ran);
    return result;
  }

  template <class W>
  W* Child(const char* name) {
    // The lookup goes by object name, so the names in the tests are part of what the dialog must
    // keep. A missing or differently typed child gives null and a failure naming it.
    W* w = dlg.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* Box(const char* name) { return Child<QLineEdit>(name); }
  QString Text(const char* name) { return Box(name)->text(); }
  QString Number() { return Child<QLabel>("NumberOfTaon")->text(); }
  QTableWidget* Table() { return Child<QTableWidget>("DaonsTable"); }

  // Mouse on a cell in the table's own coordinates (row 0 is the header row).
  QPoint CellCentre(int col, int row) {
    QTableWidget* t = Table();
    // The row is one less in the table's items, since the header is not an item: row 2 is item row
    // 1, and row 0 has none. Scrolling comes first because the rectangle is relative to the
    // visible part and changes with it.
    t->scrollToItem(t->item(row - 1, col));
    return t->visualItemRect(t->item(row - 1, col)).center();
  }
  void ClickCell(int col, int row) {
    // Item views take mouse events on their viewport, not on the table widget itself, and the cell
    // positions are relative to it.
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, CellCentre(col, row));
  }
  void DoubleClickCell(int col, int row) {
    QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, CellCentre(col, row));
  }
  void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }

  std::vector<QString> Row(int row) {
    std::vector<QString> cells;
    for (int c = 0; c < 6; ++c) cells.push_back(dlg.CellText(c, row));
    return cells;
  }

  // A missing file and an empty one both give an empty array, so tests that need the difference
  // ask QFile::exists.
  QByteArray FileBytes(const std::string& name) {
    QFile f(QString::fromStdString(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
  QLocale savedLocale_;
  Model m;
  // Declared after the model it refers to, so it is destroyed first.
  TEditDlg dlg{m};
  std::optional<QString> answer;  // what the save dialog answers
  // Both lists grow over all runs of one test; tests that loop over cases clear errors themselves.
  std::vector<FileChoice> choices;
  std::vector<QString> errors;
};

using Cells = std::vector<QString>;

// The dialog is never shown here, so its boxes still hold their design texts, such as 0,01 for dt,
// and not the model's 0.025.
TEST_F(EditDlgTest, ControlsHaveTheirPlacesCaptionsAndTheDialogItsFixedSize) {
  EXPECT_EQ(dlg.windowTitle(), " Editing of gravon's values");
  EXPECT_EQ(dlg.size(), QSize(787, 449));
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());

  struct Placed {
    const char* name;
    QRect geometry;
    const char* caption;
  };
  const Placed controls[] = {
      {"EditDT", {40, 48, 121, 21}, "0,01"},       {"EditA", {224, 48, 121, 21}, "0"},
      {"EditB", {224, 80, 121, 21}, "0"},          {"EditX", {224, 128, 121, 21}, "0"},
      {"EditY", {224, 160, 121, 21}, "0"},         {"EditZ", {224, 192, 121, 21}, "0"},
      {"EditV", {224, 240, 121, 21}, "0"},         {"EditU", {224, 272, 121, 21}, "0"},
      {"EditW", {224, 304, 121, 21}, "0"},         {"EditFileName", {8, 419, 593, 24}, "EditFileName"},
      {"Submit", {200, 371, 75, 25}, "&Yes"},      {"Saveas", {280, 371, 75, 25}, "Save As"},
      {"OKBtn", {623, 418, 75, 26}, "OK"},         {"CancelBtn", {703, 418, 75, 26}, "Cancel"},
      {"DaonsTable", {386, 2, 397, 399}, ""},
  };
  for (const Placed& p : controls) {
    QWidget* w = Child<QWidget>(p.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), p.geometry) << p.name;
    // Only boxes and buttons have a caption to compare; the table matches neither cast and is
    // compared with an empty text.
    QString caption;
    if (auto* box = qobject_cast<QLineEdit*>(w)) caption = box->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) caption = button->text();
    EXPECT_EQ(caption, p.caption) << p.name;
  }

  struct Label {
    const char* name;
    QPoint at;
    const char* caption;
  };
  const Label labels[] = {
      {"LGlob", {48, 8}, "Global parametrs"}, {"Label16", {40, 32}, "Differential of time"},
      {"Label15", {16, 53}, "dt ="},          {"Label12", {224, 8}, "Gravon"},
      {"NumberOfTaon", {272, 5}, "1"},        {"Label1", {224, 32}, "Parametrs"},
      {"Label2", {200, 56}, "A ="},           {"Label3", {200, 88}, "B ="},
      {"Label4", {224, 112}, "Coordinats"},   {"Label5", {200, 136}, "X ="},
      {"Label6", {200, 168}, "Y ="},          {"Label7", {200, 200}, "Z ="},
      {"Label8", {224, 224}, "VeloCity"},     {"Label9", {200, 248}, "V ="},
      {"Label10", {200, 280}, "U ="},         {"Label11", {200, 312}, "W ="},
      {"Label13", {16, 400}, "FileName"},
  };
  for (const Label& l : labels) {
    QLabel* w = Child<QLabel>(l.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos(), l.at) << l.name;
    EXPECT_EQ(w->text(), l.caption) << l.name;
  }
  QCheckBox* daoTrue = Child<QCheckBox>("DaoTrue");
  EXPECT_EQ(daoTrue->geometry().topLeft(), QPoint(224, 344));
  EXPECT_EQ(daoTrue->height(), 17);
  // The width may exceed 97 when the platform's font needs more room, so only a lower limit is
  // checked.
  EXPECT_GE(daoTrue->width(), std::max(97, daoTrue->sizeHint().width())) << "its caption fits";
  EXPECT_EQ(daoTrue->text(), "There is Gravon");
  EXPECT_EQ(Child<QLabel>("LGlob")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  EXPECT_EQ(Child<QLabel>("NumberOfTaon")->font().pixelSize(), 16);
  EXPECT_TRUE(Child<QLabel>("NumberOfTaon")->font().bold());
  EXPECT_EQ(Box("EditFileName")->palette().color(QPalette::Text), QColor(0, 0, 255));
  EXPECT_FALSE(Child<QPushButton>("Submit")->icon().isNull());

  QTableWidget* t = Table();
  EXPECT_EQ(t->columnCount(), 6);
  EXPECT_EQ(t->rowCount() + 1, 49);  // the header row is the table's own header
  EXPECT_EQ(t->columnWidth(3), 60);
  EXPECT_EQ(t->rowHeight(10), 18);
  EXPECT_EQ(t->horizontalHeader()->sizeHint().height(), 18);
  EXPECT_EQ(t->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(t->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(EditDlgTest, TabWalksTheControlsFromOKBtnAndEnterPressesOK) {
  // The walk starts on OKBtn, so that name ends the list: after 16 tabs the focus is back where it
  // began.
  const QStringList expected = {"CancelBtn", "DaonsTable", "EditA", "EditB",  "EditX",
                                "EditY",     "EditZ",      "EditV", "EditU",  "EditW",
                                "Submit",    "EditDT",     "DaoTrue", "Saveas", "EditFileName",
                                "OKBtn"};
  QStringList walked;
  QString first;
  const int result = Run([&] {
    first = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
    for (int i = 0; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "");
    }
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "OKBtn");
    // No answer is set, so the save dialog counts as cancelled and OK still closes with Accepted.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  EXPECT_EQ(first, "OKBtn");
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(choices.size(), 1u) << "Enter on OKBtn runs OK's save dialog";
}

TEST_F(EditDlgTest, OpeningShowsTheCurrentTaonTheTimeStepTheNameAndTheTable) {
  m.DaoPresent[48] = true;
  m.DaoA[48] = 0.00001L;
  m.DaoX[1] = 1.0L / 3;
  Run([&] {
    EXPECT_EQ(Text("EditX"), "0.333333333333333");
    EXPECT_EQ(Box("EditX")->cursorPosition(), 0) << "a long value is shown from its start";

    EXPECT_EQ(Number(), "1");
    const QStringList boxes = {Text("EditA"), Text("EditB"), Text("EditX"), Text("EditY"),
                               Text("EditZ"), Text("EditV"), Text("EditU"), Text("EditW")};
    EXPECT_EQ(boxes, QStringList({"1.5", "-2", "0.333333333333333", "3", "-4", "0.125", "5", "-6"}));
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

TEST_F(EditDlgTest, AbsentTaonShowsItsStoredValuesInTheBoxes) {
  Run([&] {
    // Selecting works on a blank row too, and the boxes show what the model keeps for it.
    ClickCell(2, 2);
    EXPECT_EQ(Number(), "2");
    EXPECT_EQ(Text("EditA"), "7");
    EXPECT_EQ(Text("EditX"), "8");
    EXPECT_EQ(Text("EditV"), "9");
    EXPECT_FALSE(Child<QCheckBox>("DaoTrue")->isChecked());
    dlg.reject();
  });
}

TEST_F(EditDlgTest, DoubleClickSwitchesPositionsAndVelocitiesAndTheChoiceSurvivesReopening) {
  Run([&] {
    DoubleClickCell(1, 3);
    EXPECT_EQ(Number(), "3") << "the first click of a double-click selects";
    EXPECT_TRUE(dlg.EditVeloMode());
    EXPECT_EQ(Row(0), Cells({"Velo", "A", "B", "V(x)", "U(y)", "W(z)"}));
    EXPECT_EQ(Row(1), Cells({"1", "1.5", "-2", "0.125", "5", "-6"}));
    EXPECT_EQ(Row(2), Cells({"2", "", "", "", "", ""}));

    // Row 1 makes taon 1 current again, and the clicks on the number column and the header below
    // have to leave it so.
    DoubleClickCell(4, 1);
    EXPECT_EQ(Row(0), Cells({"Gravons", "A", "B", "X", "Y", "Z"}));
    EXPECT_EQ(Row(1), Cells({"1", "1.5", "-2", "0.25", "3", "-4"}));

    // On the number column it switches too, but selects nothing.
    DoubleClickCell(0, 2);
    EXPECT_TRUE(dlg.EditVeloMode());
    EXPECT_EQ(Number(), "1");
    // And on the header row.
    QHeaderView* header = Table()->horizontalHeader();
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(3) + 5, 5));
    EXPECT_FALSE(dlg.EditVeloMode());
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(3) + 5, 5));
    EXPECT_TRUE(dlg.EditVeloMode());
    EXPECT_EQ(Number(), "1");
    dlg.reject();
  });
  // Three switches after the return to positions leave velocities on, and this second run of the
  // same dialog must open with them.
  Run([&] {
    EXPECT_EQ(Row(0), Cells({"Velo", "A", "B", "V(x)", "U(y)", "W(z)"}));
    EXPECT_EQ(Row(3), Cells({"3", "2", "3", "7", "8", "9"}));
    dlg.reject();
  });
}

TEST_F(EditDlgTest, SelectingARowReloadsTheBoxesAndOnlyValueCellsSelect) {
  Run([&] {
    // 42 is typed but not stored; seeing the model's 2 afterwards proves that the boxes were
    // reloaded.
    Box("EditA")->setText("42");
    ClickCell(5, 3);
    EXPECT_EQ(Number(), "3");
    EXPECT_EQ(Text("EditA"), "2");

    Box("EditA")->setText("42");
    ClickCell(1, 3);
    EXPECT_EQ(Text("EditA"), "2") << "a click on the current cell reloads too";

    ClickCell(0, 1);
    EXPECT_EQ(Number(), "3") << "the number column selects nothing";
    QHeaderView* header = Table()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(Number(), "3") << "the header row selects nothing";

    Table()->setFocus();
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

TEST_F(EditDlgTest, YesOnAnAbsentTaonWithTheBoxCheckedMakesItPresentAndFillsItsRow) {
  Run([&] {
    ClickCell(1, 2);
    const char* values[] = {"1", "2", "3", "4", "5", "6", "7", "-0.5"};
    for (int i = 0; i < 8; ++i) Box(NumberBoxes[i])->setText(values[i]);
    Child<QCheckBox>("DaoTrue")->setChecked(true);
    Click("Submit");
    EXPECT_EQ(Row(2), Cells({"2", "1", "2", "3", "4", "5"}));
    EXPECT_TRUE(dlg.isVisible());
    dlg.reject();
  });
  EXPECT_TRUE(m.DaoPresent[2]);
  const long double stored[] = {m.DaoA[2], m.DaoB[2], m.DaoX[2], m.DaoY[2],
                                m.DaoZ[2], m.DaoV[2], m.DaoU[2], m.DaoW[2]};
  const long double expected[] = {1, 2, 3, 4, 5, 6, 7, -0.5L};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(stored[i], expected[i]) << NumberBoxes[i];
  EXPECT_EQ(m.ViewX[2], 99) << "Yes leaves the shown and working copies alone";
  EXPECT_EQ(m.NewV[2], 99);
  EXPECT_EQ(m.Dt, 0.025L) << "Yes does not read the time step";
}

// Taon 2's byte was 5 in the file it came from; made present here, it is saved as 1. Taon 1,
// loaded as 2 and stored again as present, keeps its 2.
TEST_F(EditDlgTest, APresenceSetByYesIsSavedAsOne) {
  // RecordBuffer.Present counts from 0, taons from 1: entry 0 belongs to taon 1.
  m.RecordBuffer.Present[0] = 2;
  m.RecordBuffer.Present[1] = 5;
  answer = QString::fromStdString(Path("edited.gwo"));
  Run([&] {
    // The opening taon is 1 and its box is checked, so this Yes stores presence over a presence
    // that is already there.
    Click("Submit");
    ClickCell(1, 2);
    Child<QCheckBox>("DaoTrue")->setChecked(true);
    Click("Submit");
    Click("OKBtn");
  });
  const std::string bytes = ReadFileBytes(Path("edited.gwo"), 4000);
  ASSERT_EQ(bytes.size(), 3912u);
  // Presence takes one byte per taon at the end of the file: 3864 for taon 1 up to 3911 for taon
  // 48, which makes 3912 bytes.
  EXPECT_EQ(bytes[3864], 2);
  EXPECT_EQ(bytes[3865], 1);
}

TEST_F(EditDlgTest, YesWithTheBoxUncheckedHidesAPresentTaonButKeepsItsValues) {
  Run([&] {
    Child<QCheckBox>("DaoTrue")->setChecked(false);
    Click("Submit");
    EXPECT_EQ(Row(1), Cells({"1", "", "", "", "", ""}));
    // Leaving the row and coming back makes the boxes reload, so the values read next come from
    // the model and not from what was left in the boxes.
    ClickCell(1, 3);
    ClickCell(1, 1);
    EXPECT_EQ(Text("EditA"), "1.5");
    EXPECT_EQ(Text("EditW"), "-6");
    dlg.reject();
  });
  EXPECT_FALSE(m.DaoPresent[1]);
  EXPECT_EQ(m.DaoA[1], 1.5L);
  EXPECT_EQ(m.DaoZ[1], -4);
}

TEST_F(EditDlgTest, ABadNumberStopsYesAtItsFieldWithTheEarlierOnesStored) {
  struct Case {
    int badField;  // index into NumberBoxes
    const char* text;
  };
  // The bad field comes first, in the middle and last. With {4, "1.2.3"} the boxes A to Y store 1
  // to 4, Z fails, and Z to W keep 0. The text 1,5 fails because the C locale's separator is the
  // point.
  const Case cases[] = {{0, ""}, {2, "-"}, {4, "1.2.3"}, {5, "1,5"}, {7, "-"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(NumberBoxes[c.badField]) + " '" + c.text + "'");
    // Taon 2 starts absent with zeros, so a stored value of 1 to 8 cannot be a leftover from the
    // case before.
    SetTaon(2, false, {0, 0, 0, 0, 0, 0, 0, 0});
    errors.clear();
    Run([&] {
      ClickCell(1, 2);
      for (int i = 0; i < 8; ++i) Box(NumberBoxes[i])->setText(QString::number(i + 1));
      Box(NumberBoxes[c.badField])->setText(c.text);
      Child<QCheckBox>("DaoTrue")->setChecked(true);
      Click("Submit");
      EXPECT_EQ(Row(2), Cells({"2", "", "", "", "", ""})) << "the table is not refilled";
      // The error box covered the dialog; its repaint reloads the boxes from the model.
      QCoreApplication::processEvents();
      EXPECT_EQ(Text(NumberBoxes[c.badField]), "0");
      EXPECT_FALSE(Child<QCheckBox>("DaoTrue")->isChecked());
      dlg.reject();
    });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], QString("'%1' is not a valid floating point value").arg(c.text));
    const long double stored[] = {m.DaoA[2], m.DaoB[2], m.DaoX[2], m.DaoY[2],
                                  m.DaoZ[2], m.DaoV[2], m.DaoU[2], m.DaoW[2]};
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(stored[i], i < c.badField ? i + 1 : 0) << NumberBoxes[i];
    // Presence is stored after the last number, so even a bad W leaves the taon absent.
    EXPECT_FALSE(m.DaoPresent[2]);
  }
}

TEST_F(EditDlgTest, OnlyTheLocalesDecimalSeparatorConverts) {
  struct Case {
    QLocale locale;
    const char* typed;
    bool converts;
    long double value;
  };
  // Each separator is tried under both locales; the wrong one is refused, not read as a thousands
  // separator.
  const Case cases[] = {{QLocale::c(), "2.5", true, 2.5L},
                        {QLocale::c(), "2,5", false, 0},
                        {QLocale(QLocale::German, QLocale::Germany), "2,5", true, 2.5L},
                        {QLocale(QLocale::German, QLocale::Germany), "2.5", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + " " + c.typed);
    // The same dialog is used under changing locales, so it must ask for the separator when it
    // converts rather than once when built.
    QLocale::setDefault(c.locale);
    m.DaoA[1] = 0;
    errors.clear();
    Run([&] {
      Box("EditA")->setText(c.typed);
      Click("Submit");
      dlg.reject();
    });
    EXPECT_EQ(errors.empty(), c.converts);
    EXPECT_EQ(m.DaoA[1], c.value);
  }
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Run([&] {
    EXPECT_EQ(Text("EditDT"), "0,025") << "numbers are shown with the locale's separator";
    dlg.reject();
  });
}

TEST_F(EditDlgTest, OkWithTheSaveDialogCancelledClosesWithOkAndChangesNothing) {
  const int result = Run([&] {
    Box("EditDT")->setText("0.5");
    Click("OKBtn");
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(choices.size(), 1u);
  EXPECT_EQ(m.Dt, 0.025L);
  EXPECT_EQ(m.FileName, "ThetraSpiral");
  EXPECT_EQ(m.StartFileName, "");
  // Start.gwom would lie in this folder too, so an empty listing rules out both files.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(m.ViewX[1], 99);
  EXPECT_EQ(m.NewW[1], 99);
  EXPECT_TRUE(errors.empty());
}

TEST_F(EditDlgTest, OkSavesTheStructureTakesItsNameAndCommitsThePresentTaons) {
  const std::string name = Path("Strüktur.gwo");
  answer = QString::fromLocal8Bit(name);
  const int result = Run([&] {
    Box("EditDT")->setText("0.5");
    Click("OKBtn");
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].filter, "Taons files (*.gwo)|*.gwo");
  EXPECT_EQ(choices[0].defaultExtension, "gwo");
  EXPECT_EQ(choices[0].initial, "");

  EXPECT_EQ(m.Dt, 0.5L);
  EXPECT_EQ(FileBytes(name).size(), 3912);
  Model loaded;
  ReadStructureFile(loaded, name);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&loaded.RecordBuffer), 3912),
            QByteArray(reinterpret_cast<const char*>(&m.RecordBuffer), 3912));
  EXPECT_EQ(m.FileName, name);
  EXPECT_EQ(m.StartFileName, name);
  EXPECT_EQ(FileBytes(m.StartFilePath).toStdString(), name);

  // Present taons 1 and 3 are committed into the shown and working copies; absent 2 is not.
  for (int i : {1, 3}) {
    EXPECT_EQ(m.ViewX[i], m.DaoX[i]);
    EXPECT_EQ(m.ViewY[i], m.DaoY[i]);
    EXPECT_EQ(m.ViewZ[i], m.DaoZ[i]);
    EXPECT_EQ(m.NewX[i], m.DaoX[i]);
    EXPECT_EQ(m.NewY[i], m.DaoY[i]);
    EXPECT_EQ(m.NewZ[i], m.DaoZ[i]);
    EXPECT_EQ(m.NewV[i], m.DaoV[i]);
    EXPECT_EQ(m.NewU[i], m.DaoU[i]);
    EXPECT_EQ(m.NewW[i], m.DaoW[i]);
  }
  EXPECT_EQ(m.ViewX[2], 99);
  EXPECT_EQ(m.NewV[2], 99);

  // The save dialog offers the last chosen name next time.
  answer.reset();
  Run([&] {
    EXPECT_EQ(Text("EditFileName"), QString::fromLocal8Bit(name));
    EXPECT_EQ(Text("EditDT"), "0.5");
    Click("OKBtn");
  });
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[1].initial, QString::fromLocal8Bit(name));
}

TEST_F(EditDlgTest, AFailingStepOfOkStopsTheRestButTheDialogStillClosesWithOk) {
  enum class Fault { BadTimeStep, StructureFile, StartFile };
  struct Case {
    Fault fault;
    const char* what;
  };
  const Case cases[] = {{Fault::BadTimeStep, "bad time step"},
                        {Fault::StructureFile, "structure file cannot be written"},
                        {Fault::StartFile, "start file cannot be written"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pass rebuilds the starting state by hand, as SetUp ran only once for the test.
    m.Dt = 0.025L;
    m.FileName = "ThetraSpiral";
    m.StartFileName = "";
    m.StartFilePath = Path("Start.gwom");
    m.ViewX.fill(99);
    errors.clear();
    // In the structure file case the path leads into a folder that does not exist, so the write
    // fails. Otherwise the enum value goes into the name, S0.gwo or S2.gwo, which keeps the passes
    // apart.
    const std::string name = c.fault == Fault::StructureFile ? Path("missing/S.gwo")
                                                             : Path(QString("S%1.gwo").arg(int(c.fault)));
    // Here the structure file can be written and the start file cannot, which reaches the last
    // step before the commit.
    if (c.fault == Fault::StartFile) m.StartFilePath = Path("missing/Start.gwom");
    answer = QString::fromLocal8Bit(name);

    const int result = Run([&] {
      Box("EditDT")->setText(c.fault == Fault::BadTimeStep ? "0.5.1" : "0.5");
      Click("OKBtn");
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(m.ViewX[1], 99) << "the commit comes after every write";
    switch (c.fault) {
      case Fault::BadTimeStep:
        EXPECT_EQ(errors[0], "'0.5.1' is not a valid floating point value");
        EXPECT_EQ(m.Dt, 0.025L);
        EXPECT_TRUE(FileBytes(name).isEmpty());
        EXPECT_EQ(m.FileName, "ThetraSpiral");
        break;
      case Fault::StructureFile:
        EXPECT_EQ(m.Dt, 0.5L);
        EXPECT_EQ(m.FileName, "ThetraSpiral");
        EXPECT_EQ(m.StartFileName, "");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(m.StartFilePath)));
        break;
      case Fault::StartFile:
        EXPECT_EQ(FileBytes(name).size(), 3912);
        // The names are already taken when the start file fails, and the structure file stays on
        // disk.
        EXPECT_EQ(m.FileName, name);
        EXPECT_EQ(m.StartFileName, name);
        break;
    }
  }
}

TEST_F(EditDlgTest, SaveAsWritesTheFileAndKeepsTheNamesAndTheDialogOpen) {
  const std::string name = Path("copy.gwo");
  answer = QString::fromLocal8Bit(name);
  // A name that could not come from this run, so an unwanted change of the remembered name would
  // show.
  m.StartFileName = "Before.gwo";
  const int result = Run([&] {
    Box("EditDT")->setText("0.5");
    Box("EditA")->setText("123");
    Click("Saveas");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Text("EditFileName"), QString::fromLocal8Bit(name));
    // The file dialog covered the dialog; once it is gone the repaint reloads every field.
    QCoreApplication::processEvents();
    // What the model holds wins: FileName was never changed and A was never submitted, but Dt was
    // stored by Save As.
    EXPECT_EQ(Text("EditFileName"), "ThetraSpiral");
    EXPECT_EQ(Text("EditDT"), "0.5");
    EXPECT_EQ(Text("EditA"), "1.5");
    Click("CancelBtn");
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(m.Dt, 0.5L) << "Cancel does not undo the time step of Save As";
  EXPECT_EQ(FileBytes(name).size(), 3912);
  EXPECT_EQ(m.FileName, "ThetraSpiral");
  EXPECT_EQ(m.StartFileName, "Before.gwo");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(m.StartFilePath)));
  EXPECT_EQ(m.ViewX[1], 99);
  EXPECT_EQ(m.DaoA[1], 1.5L);
}

TEST_F(EditDlgTest, SaveAsWithABadTimeStepWritesNothing) {
  answer = QString::fromLocal8Bit(Path("copy.gwo"));
  Run([&] {
    Box("EditDT")->setText("");
    Click("Saveas");
    EXPECT_TRUE(dlg.isVisible());
    dlg.reject();
  });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "'' is not a valid floating point value");
  // The time step is converted before the file is opened for writing, so a bad one does not even
  // leave an empty file.
  EXPECT_FALSE(QFile::exists(answer.value()));
  EXPECT_EQ(m.Dt, 0.025L);
}

TEST_F(EditDlgTest, EveryWayOfCancellingReturnsCancelAndKeepsWhatYesStored) {
  enum class Way { CancelBtn, Escape, Close };
  for (Way way : {Way::CancelBtn, Way::Escape, Way::Close}) {
    SCOPED_TRACE(int(way));
    // The pass before left 8 here, which would hide a Yes that stores nothing.
    m.DaoA[1] = 1.5L;
    const int result = Run([&] {
      Box("EditA")->setText("8");
      Click("Submit");
      // Typed after Yes, which does not read this box, so none of the three ways out may store it.
      Box("EditDT")->setText("0.5");
      switch (way) {
        case Way::CancelBtn: Click("CancelBtn"); break;
        case Way::Escape: QTest::keyClick(Box("EditB"), Qt::Key_Escape); break;
        case Way::Close: dlg.close(); break;
      }
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(m.DaoA[1], 8);
    EXPECT_EQ(m.Dt, 0.025L);
    EXPECT_TRUE(choices.empty());
  }
}

TEST_F(EditDlgTest, EnterInABoxPressesYesAndKeepsTheDialogOpen) {
  Run([&] {
    Box("EditX")->setFocus();
    Box("EditX")->setText("17");
    // Return in a box goes to Yes, not to OK, which would open the save dialog and close the
    // editor.
    QTest::keyClick(Box("EditX"), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Row(1)[3], "17");
    dlg.reject();
  });
  EXPECT_EQ(m.DaoX[1], 17);
  EXPECT_TRUE(choices.empty());
}

TEST_F(EditDlgTest, NumberBoxesTakeOnlyWhatANumberNeeds) {
  Run([&] {
    for (const char* name : NumberBoxes) {
      SCOPED_TRACE(name);
      QLineEdit* box = Box(name);
      box->clear();
      box->setFocus();
      // Digits, the minus and both separators pass; E, +, e, the other letters and the space do
      // not, leaving 1,5-.9. No check is made here whether the whole is a number, nor which
      // separator the locale uses: that is left to the conversion.
      QTest::keyClicks(box, "1E+a,5-e.xZ9 ");
      EXPECT_EQ(box->text(), "1,5-.9");
      QTest::keyClick(box, Qt::Key_Backspace);
      EXPECT_EQ(box->text(), "1,5-.");
      QTest::keyClick(box, Qt::Key_Home);
      QTest::keyClick(box, Qt::Key_Delete);
      EXPECT_EQ(box->text(), ",5-.") << "keys that type no character pass";
    }
    QLineEdit* name = Box("EditFileName");
    name->clear();
    // The name box has no such filter, so the E and + refused above are kept.
    QTest::keyClicks(name, "Ab+E");
    EXPECT_EQ(name->text(), "Ab+E");
    dlg.reject();
  });
}

// Select all, copy, cut, paste and undo work in every number box, as in any text box.
TEST_F(EditDlgTest, NumberBoxesTakeEditingCommands) {
  Run([&] {
    for (const char* name : NumberBoxes) {
      SCOPED_TRACE(name);
      QLineEdit* box = Box(name);
      box->setFocus();
      box->setText("12,5");
      // Typed alone, the letters of these shortcuts are no part of a number; with Ctrl held the
      // filter has to let them pass.
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
      EXPECT_EQ(QApplication::clipboard()->text(), "12,5");
      QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
      EXPECT_EQ(box->text(), "");
      // Undo brings back the text removed by the cut, so the cut must go through the box's own
      // history and not be a plain setText, which would clear it.
      QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(box->text(), "12,5");
      QApplication::clipboard()->setText("-0.75");
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(box->text(), "-0.75");
    }
    dlg.reject();
  });
}

// Pasted text is checked when it is stored, with the message typed text gets.
TEST_F(EditDlgTest, PastedTextIsCheckedWhenStored) {
  // The e, + and x are refused as keys, so typing could not produce this text.
  QApplication::clipboard()->setText("1e+x");
  Run([&] {
    QLineEdit* box = Box("EditA");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "1e+x");
    Click("Submit");
    dlg.reject();
  });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "'1e+x' is not a valid floating point value");
  EXPECT_EQ(m.DaoA[1], 1.5L);
}

}  // namespace
