/*
 * Drives the file commands, the velocity reset and the commentary memo of a real main window and
 * checks what each changes in the model, the controls and the files on disk. The fixture gives a
 * test its own temporary folder and model, and replaces the dialogs and message boxes with a
 * script of queued answers that records what was asked. A test writes its files, starts the
 * window, queues answers, triggers an action by its object name and then compares. Tests that loop
 * over cases call SetUp and TearDown themselves in each turn, so no window, folder or script
 * carries over. The start file ties the steps together, because the window reads it at the start
 * and again at a repaint.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <clocale>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>

#include "model/record.h"
#include "model/structure_file.h"
#include "ui/edit_dlg.h"
#include "ui/main_form.h"
#include "window_test_util.h"

namespace {

// The tests tell the two pictures apart by these colours: lime is there when taons are drawn, red
// when the spiral is. qRgb sets full alpha, so a pixel must be opaque to match.
constexpr QRgb Lime = qRgb(0, 255, 0);
constexpr QRgb Red = qRgb(255, 0, 0);

// One pixel of exactly this colour is enough. A blended edge pixel does not count, and an empty
// image gives false.
bool Shows(const QImage& image, QRgb color) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == color) return true;
  return false;
}

bool Exists(const std::string& path) {
  return QFile::exists(QString::fromStdString(path));
}

// Three present taons moving along x, a time step of 0.05 and the pair rule on.
void WriteThreeTaons(const std::string& path) {
  Model s;
  s.Dt = 0.05L;
  s.PairRemoval = true;
  // Gives A = 2, 3, 4, X = -1, 0, 1 and V = 0.25, 0.5, 0.75 for taons 1 to 3. Later tests rely on
  // these numbers, such as A[1] = 2 and V[3] = 0.75, and the velocities are exact in binary, so
  // they can be compared with ==.
  for (int i = 1; i <= 3; ++i) {
    s.DaoPresent[i] = true;
    s.DaoA[i] = i + 1;
    s.DaoB[i] = 0.5L;
    s.DaoX[i] = i - 2;
    s.DaoV[i] = 0.25L * i;
  }
  WriteStructureFile(s, path);
}

// What the user answers to the file dialogs and the question, in order; an answer that is not
// scripted is a cancel or a No. Every request is recorded.
struct Script {
  // Taken from the front, one for each dialog. Answers left over at the end raise no failure, so a
  // test that expects no dialog must check the recorded choices as well.
  std::deque<std::optional<QString>> opens, saves;
  std::deque<bool> confirms;
  std::vector<FileChoice> openChoices, saveChoices;
  QStringList questions, errors, infos;

  // The handlers keep a pointer to this object, so it must stay at its address for as long as they
  // are installed. Resetting its contents by assignment is fine.
  void Install() {
    // The caller passes the answer for an empty queue, which also fixes the return type: an empty
    // optional for a file dialog, false for a question. The front is copied before the pop, which
    // would destroy it.
    auto next = [](auto& queue, auto none) {
      if (queue.empty()) return none;
      auto answer = queue.front();
      queue.pop_front();
      return answer;
    };
    // Captures a copy of next, because the local one is gone by the time a dialog is asked for.
    // The request is recorded before the answer is looked up, so a cancelled dialog is counted
    // too.
    Seams().ChooseOpenFile = [this, next](QWidget*, const FileChoice& c) {
      openChoices.push_back(c);
      return next(opens, std::optional<QString>());
    };
    Seams().ChooseSaveFile = [this, next](QWidget*, const FileChoice& c) {
      saveChoices.push_back(c);
      return next(saves, std::optional<QString>());
    };
    Seams().Confirm = [this, next](QWidget*, const QString& q) {
      questions << q;
      return next(confirms, false);
    };
    // Only records the text, so an error opens no box that would wait for a user and block the
    // test.
    Seams().ShowError = [this](QWidget*, const QString& s) { errors << s; };
    Seams().ShowInformation = [this](QWidget*, const QString& s) { infos << s; };
    Seams().OpenHelpFile = [](const QString&) { return true; };
  }
};

// The helpers that reach the window, such as Ui, Trigger and Picture, dereference form_, which is
// null until Start has run. Files, start file and model can be prepared before that.
class FileCommandsTest : public ::testing::Test {
 protected:
  // Must build everything anew, because the looping tests call it again after the framework
  // already has. A failed assertion in it returns from this function only.
  void SetUp() override {
    // A fresh folder for each case of a table, so no start file carries over.
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    savedLocale_ = QLocale();
    // The tests compare number texts such as "0.05", which need a point as the decimal sign
    // whatever the machine's locale is.
    QLocale::setDefault(QLocale::c());
    m_ = std::make_unique<Model>();
    // Keeps the program's start file inside the temporary folder. No such file exists yet; a test
    // creates it with WriteStart if it needs one.
    m_->StartFilePath = Path("Start.gwom");
    script_ = Script{};
    script_.Install();
  }

  // The window goes first, while its model and the scripted dialogs still exist. The next SetUp
  // replaces the model, so a window left alive would refer to a destroyed one. A second call finds
  // form_ null and does no harm.
  void TearDown() override {
    form_.reset();
    ResetSeams();
    QLocale::setDefault(savedLocale_);
  }

  std::string Path(const char* name) const { return dir_->filePath(name).toStdString(); }
  QString QPath(const char* name) const { return dir_->filePath(name); }
  // Follows the model's current path, not a fixed name. Once a test has pointed StartFilePath
  // elsewhere, StartFile reads there too, so such a test reads the first file through
  // Path("Start.gwom").
  void WriteStart(const std::string& name) { WriteBytes(m_->StartFilePath, name); }
  std::string StartFile() const { return ReadBytes(m_->StartFilePath); }

  // Starts the program with the start file as the test left it, and shows the window.
  TMainForm& Start() {
    // The window works on the fixture's model by reference: what a test changes in m_ afterwards
    // is what the commands see.
    form_ = std::make_unique<TMainForm>(*m_);
    form_->SetEditDlg(new TEditDlg(*m_, form_.get()));
    form_->show();
    // Waits until the window is on screen and then runs the pending events, so the first paint is
    // done before a test looks at the picture, the listing or the names.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    QCoreApplication::processEvents();
    return *form_;
  }
  // Starts with ring.gwo, its three taons shown.
  TMainForm& StartWithRing() {
    // The structure and the start file that names it must both be on disk before Start, which
    // loads them.
    WriteThreeTaons(Path("ring.gwo"));
    WriteStart(Path("ring.gwo"));
    return Start();
  }
  // The window active, with the memo's page on show.
  void Activate() {
    // A control on a hidden page cannot take the focus, and hasFocus is false in an inactive
    // window. Tests that leave the memo need both steps first.
    Ui().PageControl->setCurrentWidget(Ui().TabSheet2);
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  // Finds the action by its object name. trigger() runs the handler before it returns, so results
  // can be checked on the next line, but a command that opens a modal dialog returns only once
  // that dialog is closed. The assertion ends this helper, not the calling test.
  void Trigger(const char* action) {
    QAction* a = form_->findChild<QAction*>(action);
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }
  // Lets the repaint that a closed box or dialog asked for run.
  void Settle() {
    // One pass may post further events, so a single call could return before the repaint has run.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  const MainFormControls& Ui() const { return form_->Ui(); }
  QImage Picture() const { return form_->ImageCanvas().Image(); }
  QString Cell(int col, int row) const { return form_->Listing().CellText(col, row); }
  int RowsWithValues() const {
    // Starts at row 1, since row 0 holds headings such as "=A= true". A row counts when its column
    // 1 has text.
    int rows = 0;
    for (int r = 1; r <= MaxTaons; ++r) rows += !Cell(1, r).isEmpty();
    return rows;
  }
  // The memo has the focus, then another control of the window takes it.
  void LeaveTheMemo() {
    // Leaving the memo is what makes the window ask about unsaved text. The events are run after
    // each change of focus, so the question has been answered and any save done when this returns.
    Ui().Comment->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Ui().Comment->hasFocus());
    Ui().EditDT->setFocus();
    QCoreApplication::processEvents();
  }
  // Sets the current velocities and the New ones alike, so that a reset which forgot one of the
  // six arrays would be caught by EveryVelocityIs. Indexes run from 1 to MaxTaons; element 0 is
  // left alone.
  void SetEveryVelocity(long double v) {
    for (int i = 1; i <= MaxTaons; ++i) {
      m_->DaoV[i] = m_->DaoU[i] = m_->DaoW[i] = v;
      m_->NewV[i] = m_->NewU[i] = m_->NewW[i] = v;
    }
  }
  bool EveryVelocityIs(long double v) const {
    for (int i = 1; i <= MaxTaons; ++i)
      for (long double x :
           {m_->DaoV[i], m_->DaoU[i], m_->DaoW[i], m_->NewV[i], m_->NewU[i], m_->NewW[i]})
        if (x != v) return false;
    return true;
  }
  // Includes hidden files, so a leftover temporary file would show too. QDir sorts by name, which
  // makes two lists comparable with ==. Folders are not listed.
  QStringList Entries() const { return QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden); }

  std::unique_ptr<QTemporaryDir> dir_;
  QLocale savedLocale_;
  std::unique_ptr<Model> m_;
  std::unique_ptr<TMainForm> form_;
  Script script_;
};

// --- New -----------------------------------------------------------------------------------

TEST_F(FileCommandsTest, NewActsOnlyWhenTheEditorEndsWithOk) {
  struct Case {
    const char* button;
    bool accepted;
  };
  // The same editor, closed by each button in turn. The expected values below follow from accepted
  // alone.
  for (const Case c : {Case{"OKBtn", true}, Case{"CancelBtn", false}}) {
    SCOPED_TRACE(c.button);
    SetUp();
    Start();  // no start file: the spiral, Go disabled
    // The editor works on the live model: two taons typed in earlier.
    for (int i = 1; i <= 2; ++i) {
      m_->DaoPresent[i] = true;
      m_->DaoA[i] = 1;
      m_->DaoX[i] = i;
    }
    // The box for the time step still shows "0" here. It turns to "0.05" only if the command goes
    // through, which tells the two cases apart.
    m_->Dt = 0.05L;
    m_->Time = 7;
    Ui().LTime->setText("7");
    // Queued for both buttons. With Cancel it must stay unused, which shows in the name label
    // keeping "File Name".
    script_.saves.push_back(QPath("new.gwo"));

    bool ran = false;
    // Must be set up before the trigger: New runs the editor modally, so Trigger would not return
    // without something to press the button. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, form_.get(), [&] {
      QWidget* editor = QApplication::activeModalWidget();
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor, form_->EditDlg());
      // Set only after the editor was found. A failed assertion leaves just this lambda, and ran
      // then stays false and fails the check after the trigger.
      ran = true;
      editor->findChild<QPushButton*>(c.button)->click();
    });
    Trigger("New1");
    EXPECT_TRUE(ran);
    EXPECT_TRUE(script_.errors.isEmpty()) << script_.errors.join("; ").toStdString();

    EXPECT_EQ(m_->SpiralMode, !c.accepted);
    EXPECT_EQ(Ui().Go->isEnabled(), c.accepted);
    EXPECT_EQ(m_->Time, c.accepted ? 0 : 7);
    EXPECT_EQ(Ui().LTime->text(), c.accepted ? "0" : "7");
    EXPECT_EQ(Ui().FName->text(), c.accepted ? QPath("new.gwo") : QString("File Name"));
    EXPECT_EQ(Ui().EditDT->text(), c.accepted ? "0.05" : "0");
    // The two taons entered above fill two rows. After Cancel the listing is still empty, although
    // the model already holds them.
    EXPECT_EQ(RowsWithValues(), c.accepted ? 2 : 0);
    EXPECT_EQ(Shows(Picture(), Lime), c.accepted);
    EXPECT_EQ(Shows(Picture(), Red), !c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(Ui().Null00->isEnabled());
      EXPECT_EQ(m_->FileName, Path("new.gwo"));
      EXPECT_EQ(StartFile(), Path("new.gwo"));
    }
    TearDown();
  }
}

TEST_F(FileCommandsTest, NewEnablesTheVelocityResetThatTheSpiralDisabled) {
  StartWithRing();
  Trigger("Spiral1");
  ASSERT_FALSE(Ui().Null00->isEnabled());
  QTimer::singleShot(0, form_.get(), [] {
    // OK with the save dialog cancelled still ends the editor with OK.
    QApplication::activeModalWidget()->findChild<QPushButton*>("OKBtn")->click();
  });
  Trigger("New1");
  EXPECT_FALSE(m_->SpiralMode);
  EXPECT_TRUE(Ui().Go->isEnabled());
  EXPECT_TRUE(Ui().Null00->isEnabled());
  // No save name was scripted, so the name remains that of the structure loaded at the start.
  EXPECT_EQ(Ui().FName->text(), QPath("ring.gwo"));
  EXPECT_TRUE(Shows(Picture(), Lime));
}

// --- Open ----------------------------------------------------------------------------------

TEST_F(FileCommandsTest, OpenLoadsTheStructureItsCommentaryAndTheStartFile) {
  Start();
  // Written after the window is up and with no start file naming it, so what is shown later can
  // only come from the Open command.
  WriteThreeTaons(Path("ring.gwo"));
  WriteBytes(Path("ring.txt"), "about the ring\r\nsecond line");
  m_->Time = 12;
  Ui().LTime->setText("12");
  script_.opens.push_back(QPath("ring.gwo"));

  Trigger("Open1");
  EXPECT_TRUE(script_.errors.isEmpty()) << script_.errors.join("; ").toStdString();
  ASSERT_EQ(script_.openChoices.size(), 1u);
  EXPECT_EQ(script_.openChoices[0].filter, "Taons files (*.gwo)|*.gwo");
  EXPECT_EQ(script_.openChoices[0].defaultExtension, "gwo");

  EXPECT_FALSE(m_->SpiralMode);
  EXPECT_TRUE(Ui().Go->isEnabled());
  EXPECT_TRUE(Ui().Null00->isEnabled());
  EXPECT_EQ(m_->FileName, Path("ring.gwo"));
  EXPECT_EQ(m_->StartFileName, Path("ring.gwo"));
  EXPECT_EQ(StartFile(), Path("ring.gwo"));
  EXPECT_EQ(Ui().FName->text(), QPath("ring.gwo"));
  EXPECT_EQ(m_->Time, 0);
  EXPECT_EQ(Ui().LTime->text(), "0");
  EXPECT_EQ(Ui().EditDT->text(), "0.05");
  EXPECT_EQ(m_->Dt, 0.05L);
  // Loading fills the New arrays as well as the current ones: 0.25 * 3 = 0.75 for taon 3.
  EXPECT_EQ(m_->NewV[3], 0.75L);
  EXPECT_EQ(Cell(0, 0), "=A= true");
  EXPECT_EQ(RowsWithValues(), 3);
  EXPECT_TRUE(Shows(Picture(), Lime));
  EXPECT_FALSE(Shows(Picture(), Red));
  EXPECT_EQ(Ui().Comment->toPlainText(), "about the ring\nsecond line");

  // The dialog offers the name chosen last time.
  Trigger("Open1");
  // The second Open has no scripted answer and is cancelled; only the name it offered matters.
  ASSERT_EQ(script_.openChoices.size(), 2u);
  EXPECT_EQ(script_.openChoices[1].initial, QPath("ring.gwo"));
}

TEST_F(FileCommandsTest, CancelledOpenChangesNothing) {
  // No answer is queued, so the dialog counts as cancelled and the spiral's state must survive
  // whole.
  Start();
  Trigger("Open1");
  EXPECT_TRUE(m_->SpiralMode);
  EXPECT_FALSE(Ui().Go->isEnabled());
  EXPECT_EQ(m_->FileName, "ThetraSpiral");
  EXPECT_TRUE(script_.errors.isEmpty());
}

TEST_F(FileCommandsTest, OpenOfAFileThatCannotBeReadStopsBeforeTheModelChanges) {
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nothing: no such file
  };
  // Three ways for a read to fail: no such file, a file too short for the record, and a folder
  // bearing the name.
  for (const Case& c : {Case{"absent.gwo", std::nullopt}, Case{"short.gwo", std::string(3911, 'x')},
                        Case{"folder.gwo", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.bytes) WriteBytes(Path(c.name), *c.bytes);
    if (std::string(c.name) == "folder.gwo") QDir(dir_->path()).mkdir(c.name);
    Start();  // the spiral, with an empty start file
    m_->Time = 5;
    const auto present = m_->DaoPresent;
    const auto x = m_->ViewX;
    script_.opens.push_back(QPath(c.name));

    Trigger("Open1");
    // The checks follow the order of the command: it leaves the spiral, enables the buttons and
    // sets the name, then the read fails and the rest is skipped.
    EXPECT_EQ(script_.errors.size(), 1);
    // Done before the read.
    EXPECT_FALSE(m_->SpiralMode);
    EXPECT_TRUE(Ui().Go->isEnabled());
    EXPECT_TRUE(Ui().Null00->isEnabled());
    EXPECT_EQ(m_->FileName, Path(c.name));
    EXPECT_EQ(Ui().FName->text(), QPath(c.name));
    // Not done.
    EXPECT_EQ(m_->StartFileName, "");
    EXPECT_EQ(StartFile(), "");
    EXPECT_EQ(m_->DaoPresent, present);
    EXPECT_EQ(m_->ViewX, x);
    EXPECT_EQ(m_->Time, 5);
    // The error box closing repaints: the name goes back to the start file's, FName keeps it.
    Settle();
    // The start file is empty, so the repaint sets an empty name.
    EXPECT_EQ(m_->FileName, "");
    EXPECT_EQ(Ui().FName->text(), QPath(c.name));
    TearDown();
  }
}

TEST_F(FileCommandsTest, OpenWhoseStartFileCannotBeWrittenReadsButDoesNotApply) {
  StartWithRing();
  WriteBytes(Path("other.txt"), "other commentary");
  Model other;
  // Both values differ from ring's, which has a step of 0.05 and no taon 7, so applying even part
  // of the file would show.
  other.Dt = 0.5L;
  other.DaoPresent[7] = true;
  WriteStructureFile(other, Path("other.gwo"));
  // The folder does not exist, so writing the start file fails. Changed only after the window has
  // loaded ring through the valid path.
  m_->StartFilePath = Path("no-such-folder/Start.gwom");
  m_->Time = 3;
  script_.opens.push_back(QPath("other.gwo"));

  Trigger("Open1");
  EXPECT_EQ(script_.errors.size(), 1);
  EXPECT_EQ(m_->FileName, Path("other.gwo"));
  EXPECT_EQ(m_->StartFileName, Path("other.gwo"));
  // Read into the record...
  EXPECT_EQ(ReadBytes(Path("other.gwo")),
            std::string(reinterpret_cast<const char*>(&m_->RecordBuffer), StructureFileSize));
  // ...but the model is still ring's.
  EXPECT_EQ(m_->Dt, 0.05L);
  EXPECT_TRUE(m_->DaoPresent[1]);
  EXPECT_FALSE(m_->DaoPresent[7]);
  EXPECT_EQ(m_->Time, 3);
  EXPECT_EQ(Ui().EditDT->text(), "0.05");
  EXPECT_EQ(Ui().Comment->toPlainText(), "No Comment");
  // Read by its first name, because StartFile() would now look in the folder that does not exist.
  EXPECT_EQ(ReadBytes(Path("Start.gwom")), Path("ring.gwo"));
}

// --- Save and Save As ----------------------------------------------------------------------

TEST_F(FileCommandsTest, SaveAndSaveAsDoNothingInTheSpiralView) {
  StartWithRing();
  Trigger("Spiral1");
  ASSERT_TRUE(m_->SpiralMode);
  // With the file gone, a Save that wrote anyway would create it again and be seen.
  std::remove(Path("ring.gwo").c_str());
  // An answer is ready, so a Save As that did ask would go on to write copy.gwo.
  script_.saves.push_back(QPath("copy.gwo"));
  Trigger("Save1");
  Trigger("Saveas1");
  EXPECT_TRUE(script_.saveChoices.empty());
  EXPECT_FALSE(Exists(Path("ring.gwo")));
  EXPECT_FALSE(Exists(Path("copy.gwo")));
  EXPECT_EQ(StartFile(), Path("ring.gwo"));
  EXPECT_TRUE(script_.errors.isEmpty());
}

TEST_F(FileCommandsTest, SaveWritesTheModelToTheCurrentNameAndNothingElse) {
  StartWithRing();
  // Changed in memory only, so finding 9.5 in the file proves that Save wrote the live model.
  m_->DaoX[2] = 9.5L;
  Trigger("Save1");
  EXPECT_TRUE(script_.errors.isEmpty());
  EXPECT_TRUE(script_.saveChoices.empty());
  EXPECT_EQ(ReadBytes(Path("ring.gwo")).size(), StructureFileSize);
  EXPECT_EQ(LoadStructure(Path("ring.gwo")).DaoX[2], 9.5L);
  EXPECT_EQ(StartFile(), Path("ring.gwo"));
}

TEST_F(FileCommandsTest, SaveAsReplacesWithoutAskingAndSetsBothNamesAndTheStartFile) {
  StartWithRing();
  // Shorter than a structure file and not one, so the size and the load below show that the old
  // content was replaced.
  WriteBytes(Path("copy.gwo"), "an older file");
  m_->DaoA[1] = 42;
  script_.saves.push_back(QPath("copy.gwo"));

  Trigger("Saveas1");
  EXPECT_TRUE(script_.errors.isEmpty()) << script_.errors.join("; ").toStdString();
  EXPECT_TRUE(script_.questions.isEmpty());
  ASSERT_EQ(script_.saveChoices.size(), 1u);
  EXPECT_EQ(script_.saveChoices[0].filter, "Taons files (*gwo)|*.gwo");
  EXPECT_EQ(script_.saveChoices[0].defaultExtension, "gwo");
  EXPECT_EQ(ReadBytes(Path("copy.gwo")).size(), StructureFileSize);
  EXPECT_EQ(LoadStructure(Path("copy.gwo")).DaoA[1], 42);
  EXPECT_EQ(m_->FileName, Path("copy.gwo"));
  EXPECT_EQ(m_->StartFileName, Path("copy.gwo"));
  EXPECT_EQ(StartFile(), Path("copy.gwo"));
  EXPECT_EQ(Ui().FName->text(), QPath("copy.gwo"));
  // The commentary stays where it was.
  EXPECT_FALSE(Exists(Path("copy.txt")));

  // A repaint keeps the new name, and Save writes there.
  Settle();
  EXPECT_EQ(m_->FileName, Path("copy.gwo"));
  m_->DaoA[1] = 43;
  Trigger("Save1");
  EXPECT_EQ(LoadStructure(Path("copy.gwo")).DaoA[1], 43);
  // Still the 1 + 1 = 2 from WriteThreeTaons: neither Save As nor the later Save touched the first
  // file.
  EXPECT_EQ(LoadStructure(Path("ring.gwo")).DaoA[1], 2);

  Trigger("Saveas1");
  ASSERT_EQ(script_.saveChoices.size(), 2u);
  EXPECT_EQ(script_.saveChoices[1].initial, QPath("copy.gwo"));
}

TEST_F(FileCommandsTest, FailedSaveAsKeepsWhatItDidBeforeTheFailingWrite) {
  struct Case {
    const char* what;
    bool structureFails;
  };
  for (const Case c : {Case{"structure file", true}, Case{"start file", false}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    StartWithRing();
    // Each turn breaks one of the two writes by putting its file in a folder that does not exist.
    // The other path stays valid, so exactly one error is expected.
    const std::string target = c.structureFails ? Path("missing/copy.gwo") : Path("copy.gwo");
    if (!c.structureFails) m_->StartFilePath = Path("missing/Start.gwom");
    script_.saves.push_back(QString::fromStdString(target));

    Trigger("Saveas1");
    EXPECT_EQ(script_.errors.size(), 1);
    EXPECT_EQ(m_->FileName, target);
    EXPECT_EQ(Ui().FName->text().toStdString(), target);
    EXPECT_EQ(Exists(target), !c.structureFails);
    // StartFileName changes after the structure has been written but before the start file is. It
    // therefore keeps ring's name in the first turn and already holds the target in the second,
    // though that start file was not written.
    EXPECT_EQ(m_->StartFileName, c.structureFails ? Path("ring.gwo") : target);
    EXPECT_EQ(ReadBytes(Path("Start.gwom")), Path("ring.gwo"));
    TearDown();
  }
}

// --- The "Taons" command -------------------------------------------------------------------

TEST_F(FileCommandsTest, TaonsCommandTakesThePathOfTheStartFile) {
  enum class Given { Empty, Missing, NamesMissingStructure, NamesStructure, NamesShortFile };
  struct Case {
    Given start;
    const char* fileName;  // "@name" for Path(name)
    bool drawsTaonsNow;
    int rowsNow;
    int errors;
    bool info;
  };
  // Only Empty and NamesStructure draw at once: 4 rows for the built-in square and 3 for ring.gwo.
  // A missing start file gives an information message, a structure file that is too short gives an
  // error, and a missing structure gives neither.
  const Case cases[] = {
      {Given::Empty, "This is a stabil structur of taons", true, 4, 0, false},
      {Given::Missing, "ThetraSpiral", false, 0, 0, true},
      {Given::NamesMissingStructure, "@absent.gwo", false, 0, 0, false},
      {Given::NamesStructure, "@ring.gwo", true, 3, 0, false},
      {Given::NamesShortFile, "@short.gwo", false, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.start));
    SetUp();
    Start();  // the spiral, with an empty start file
    WriteThreeTaons(Path("ring.gwo"));
    WriteBytes(Path("ring.txt"), "never loaded by Taons");
    WriteBytes(Path("short.gwo"), std::string(100, '\1'));
    if (c.start == Given::Missing) std::remove(m_->StartFilePath.c_str());
    if (c.start == Given::NamesMissingStructure) WriteStart(Path("absent.gwo"));
    if (c.start == Given::NamesStructure) WriteStart(Path("ring.gwo"));
    if (c.start == Given::NamesShortFile) WriteStart(Path("short.gwo"));
    // Taken after the case has prepared the start file, so a difference at the end can only come
    // from the command.
    const std::string startBefore = StartFile();
    m_->Time = 9;
    const std::string expectedName =
        c.fileName[0] == '@' ? Path(c.fileName + 1) : std::string(c.fileName);

    Trigger("Daons1");
    EXPECT_EQ(script_.errors.size(), c.errors);
    EXPECT_EQ(script_.infos, c.info ? QStringList{"The start File not found."} : QStringList{});
    EXPECT_FALSE(m_->SpiralMode);
    EXPECT_TRUE(Ui().Go->isEnabled());
    EXPECT_TRUE(Ui().Null00->isEnabled());
    EXPECT_EQ(m_->FileName, expectedName);
    if (!c.info) {
      EXPECT_EQ(Ui().FName->text().toStdString(), expectedName);
    }
    EXPECT_EQ(Shows(Picture(), Lime), c.drawsTaonsNow);
    EXPECT_EQ(Shows(Picture(), Red), !c.drawsTaonsNow);
    EXPECT_EQ(RowsWithValues(), c.rowsNow);
    // Neither the commentary, the time step box, the step count nor the start file.
    EXPECT_EQ(Ui().Comment->toPlainText(), "No Comment");
    EXPECT_EQ(Ui().EditDT->text(), "0");
    EXPECT_EQ(m_->Time, 9);
    EXPECT_EQ(StartFile(), startBefore);
    if (c.start == Given::NamesMissingStructure) {
      // The easy square is built and waits for the next repaint.
      EXPECT_TRUE(m_->DaoPresent[4]);
      form_->FormPaint();
      EXPECT_TRUE(Shows(Picture(), Lime));
      EXPECT_EQ(RowsWithValues(), 4);
      EXPECT_EQ(Ui().FName->text(), QPath("absent.gwo"));
    }
    TearDown();
  }
}

TEST_F(FileCommandsTest, RepaintAfterTaonsWithAnEmptyStartFileLeavesNoNameToSaveTo) {
  Start();
  Trigger("Daons1");
  ASSERT_EQ(m_->FileName, "This is a stabil structur of taons");
  // Asks for a repaint, which Settle then runs. The start file is empty, so the model's name
  // becomes empty while the label keeps its text.
  form_->RequestFormPaint();
  Settle();
  EXPECT_EQ(m_->FileName, "");
  EXPECT_EQ(Ui().FName->text(), "This is a stabil structur of taons");

  const QStringList before = Entries();
  Trigger("Save1");
  EXPECT_EQ(script_.errors.size(), 1);
  EXPECT_EQ(Entries(), before);
}

TEST_F(FileCommandsTest, TaonsKeepsTheViewOfTheTaonsAsItWas) {
  StartWithRing();
  // Set while the taons are shown, then carried through the spiral and back.
  m_->ViewPsi = 0.5L;
  m_->Scale = 60;
  Trigger("Spiral1");
  Trigger("Daons1");
  EXPECT_EQ(m_->ViewPsi, 0.5L);
  EXPECT_EQ(m_->Scale, 60);
}

// --- The velocity reset --------------------------------------------------------------------

TEST_F(FileCommandsTest, VelocityResetWithTheSaveCancelledZeroesAndWritesNothing) {
  StartWithRing();
  Ui().ShowList->setChecked(false);
  form_->DaonsTableDblClick();  // the listing shows velocities
  // Row 2 shows 0.25 * 2 = 0.5, which confirms that the listing is on velocities before the reset
  // is judged by the same cell.
  ASSERT_EQ(Cell(3, 2), "0.5");
  SetEveryVelocity(1.5L);
  // A change of the picture's positions would show at a redraw, which the reset does not do.
  m_->ViewX[1] += 1;
  // Taken after ViewX was changed but without a redraw, so an equal picture later proves that the
  // reset did not paint.
  const QImage picture = Picture();
  const QStringList files = Entries();
  const std::string ring = ReadBytes(Path("ring.gwo"));

  // No save name is queued, so the dialog is cancelled. The zeroing must stand all the same, and
  // only the files stay as they were.
  Ui().Null00->click();
  EXPECT_TRUE(script_.errors.isEmpty());
  EXPECT_TRUE(EveryVelocityIs(0));
  EXPECT_EQ(Ui().Null00->text(), "Yes Null");
  EXPECT_EQ(Ui().Null00->palette().color(QPalette::ButtonText), QColor(128, 0, 0));
  EXPECT_EQ(Cell(3, 2), "0");
  EXPECT_EQ(Picture(), picture);
  ASSERT_EQ(script_.saveChoices.size(), 1u);
  EXPECT_EQ(script_.saveChoices[0].filter, "Taons files (*gwo)|*.gwo");
  EXPECT_EQ(Entries(), files);
  EXPECT_EQ(ReadBytes(Path("ring.gwo")), ring);
  EXPECT_EQ(m_->FileName, Path("ring.gwo"));
}

TEST_F(FileCommandsTest, VelocityResetSavesTheStillStructureUnderTheNewName) {
  StartWithRing();
  script_.saves.push_back(QPath("still.gwo"));
  Ui().Null00->click();
  EXPECT_TRUE(script_.errors.isEmpty());
  // The new file keeps taon 3 present with velocity 0, while ring.gwo on disk still has its 0.75.
  const Model still = LoadStructure(Path("still.gwo"));
  EXPECT_TRUE(still.DaoPresent[3]);
  EXPECT_EQ(still.DaoV[3], 0);
  EXPECT_EQ(LoadStructure(Path("ring.gwo")).DaoV[3], 0.75L);
  EXPECT_EQ(m_->StartFileName, Path("still.gwo"));
  EXPECT_EQ(StartFile(), Path("still.gwo"));
}

TEST_F(FileCommandsTest, VelocityResetIsInertInTheSpiralViewAndDuringARun) {
  for (bool spiral : {true, false}) {
    SCOPED_TRACE(spiral ? "spiral" : "running");
    SetUp();
    StartWithRing();
    if (spiral)
      Trigger("Spiral1");
    else
      m_->Stopped = false;
    // Not zero, so a reset that ran in spite of the state would be seen.
    SetEveryVelocity(1.5L);
    script_.saves.push_back(QPath("still.gwo"));
    // Called directly: the spiral disables the button, but the handler must hold on its own.
    form_->Null00Click();
    EXPECT_TRUE(EveryVelocityIs(1.5L));
    EXPECT_EQ(Ui().Null00->text(), "0");
    EXPECT_TRUE(script_.saveChoices.empty());
    EXPECT_FALSE(Exists(Path("still.gwo")));
    // Ends the pretended run before TearDown destroys the window.
    m_->Stopped = true;
    TearDown();
  }
}

// --- The commentary memo -------------------------------------------------------------------

TEST_F(FileCommandsTest, LoadedCommentaryCountsAsAChangeAndYesSavesIt) {
  // Named after ring.gwo with the ending .txt, which is where the window looks for a structure's
  // commentary.
  WriteBytes(Path("ring.txt"), "loaded\nwith line feeds");
  StartWithRing();
  EXPECT_TRUE(form_->CommentChanged());
  Activate();
  script_.confirms.push_back(true);
  LeaveTheMemo();
  EXPECT_EQ(script_.questions, QStringList{"The text was changed. Save now?"});
  EXPECT_FALSE(form_->CommentChanged());
  // The file had a bare line feed; saving writes each line break as carriage return and line feed.
  EXPECT_EQ(ReadBytes(Path("ring.txt")), "loaded\r\nwith line feeds");
  EXPECT_TRUE(Ui().EditDT->hasFocus());

  // Nothing changed since: leaving again asks nothing.
  LeaveTheMemo();
  EXPECT_EQ(script_.questions.size(), 1);
}

TEST_F(FileCommandsTest, TypedCommentaryIsSavedOnYesAndKeptUnsavedOnNo) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    SetUp();
    StartWithRing();  // no commentary file: the memo keeps "No Comment"
    ASSERT_FALSE(form_->CommentChanged());
    Activate();
    Ui().Comment->setFocus();
    // Typing has to go after "No Comment", or the expected text below would not match.
    Ui().Comment->moveCursor(QTextCursor::End);
    QTest::keyClicks(Ui().Comment, " yet");
    QTest::keyClick(Ui().Comment, Qt::Key_Return);
    QTest::keyClicks(Ui().Comment, "end");
    EXPECT_TRUE(form_->CommentChanged());
    script_.confirms.push_back(yes);
    LeaveTheMemo();
    EXPECT_EQ(script_.questions.size(), 1);
    // Either answer clears the change. After No the typed text stays in the memo but is not asked
    // about again.
    EXPECT_FALSE(form_->CommentChanged());
    EXPECT_EQ(Ui().Comment->toPlainText(), "No Comment yet\nend");
    EXPECT_EQ(ReadBytes(Path("ring.txt")), yes ? "No Comment yet\r\nend" : "");
    // A missing file also reads as an empty string, so its existence is checked separately.
    EXPECT_EQ(Exists(Path("ring.txt")), yes);
    TearDown();
  }
}

TEST_F(FileCommandsTest, OpeningAStructureWithoutCommentaryKeepsTheTextForTheNewName) {
  WriteBytes(Path("ring.txt"), "ring notes");
  StartWithRing();
  Activate();
  LeaveTheMemo();  // answered No: the load's change is dropped
  ASSERT_FALSE(form_->CommentChanged());
  WriteThreeTaons(Path("other.gwo"));
  script_.opens.push_back(QPath("other.gwo"));
  Trigger("Open1");
  // There is no other.txt, so the memo keeps the old text, and this does not count as a change.
  EXPECT_EQ(Ui().Comment->toPlainText(), "ring notes");
  EXPECT_FALSE(form_->CommentChanged());

  Ui().Comment->setFocus();
  Ui().Comment->moveCursor(QTextCursor::End);
  QTest::keyClicks(Ui().Comment, "!");
  script_.confirms.push_back(true);
  LeaveTheMemo();
  // The text goes to the file named after the structure now open; ring.txt keeps what it had.
  EXPECT_EQ(ReadBytes(Path("other.txt")), "ring notes!");
  EXPECT_EQ(ReadBytes(Path("ring.txt")), "ring notes");
}

TEST_F(FileCommandsTest, CommentaryEqualToTheShownTextIsNoChange) {
  WriteBytes(Path("ring.txt"), "same\r\ntext");
  StartWithRing();
  Activate();
  LeaveTheMemo();
  ASSERT_FALSE(form_->CommentChanged());
  WriteThreeTaons(Path("other.gwo"));
  // The same two lines with another kind of line break. They are equal once in the memo, so
  // loading them marks no change.
  WriteBytes(Path("other.txt"), "same\ntext");
  script_.opens.push_back(QPath("other.gwo"));
  Trigger("Open1");
  EXPECT_FALSE(form_->CommentChanged());
}

// A commentary file opened with its structure, saved with Yes, then typed into at its end and
// saved again.
struct CommentaryBytesCase {
  const char* label;
  std::string bytes;
  QString typed;
  std::string saved;
};

class CommentaryBytes : public FileCommandsTest,
                        public ::testing::WithParamInterface<CommentaryBytesCase> {
 protected:
  // What is not UTF-8 then reads as Latin-1, whatever the machine's locale.
  void SetUp() override {
    FileCommandsTest::SetUp();
    // setlocale returns a pointer to storage that the next call may overwrite, so the name is
    // copied into a string before the locale is changed.
    savedCtype_ = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
  }
  void TearDown() override {
    std::setlocale(LC_CTYPE, savedCtype_.c_str());
    FileCommandsTest::TearDown();
  }
  // The commentary must differ from the text already in the memo, or the load marks no change and
  // no question would follow.
  void OpenOther(const std::string& commentary) {
    WriteThreeTaons(Path("other.gwo"));
    WriteBytes(Path("other.txt"), commentary);
    script_.opens.push_back(QPath("other.gwo"));
    Trigger("Open1");
    ASSERT_TRUE(form_->CommentChanged());
  }
  void TypeAtTheEnd(const QString& text) {
    Ui().Comment->setFocus();
    Ui().Comment->moveCursor(QTextCursor::End);
    // keyClicks takes only ASCII: each character goes as the text of a key without a code.
    for (const QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, Ui().Comment, Qt::Key_unknown, QString(ch),
                          Qt::NoModifier);
  }

  std::string savedCtype_;
};

TEST_P(CommentaryBytes, SurviveYesAndAnEditChangesOnlyWhatWasTyped) {
  StartWithRing();
  Activate();
  OpenOther(GetParam().bytes);
  // The load alone counts as a change, so Yes writes the file without an edit. The bytes must come
  // back exactly as they were.
  script_.confirms.push_back(true);
  LeaveTheMemo();
  EXPECT_EQ(ReadBytes(Path("other.txt")), GetParam().bytes);

  TypeAtTheEnd(GetParam().typed);
  script_.confirms.push_back(true);
  LeaveTheMemo();
  EXPECT_EQ(script_.questions.size(), 2);
  EXPECT_EQ(ReadBytes(Path("other.txt")), GetParam().saved);
  EXPECT_TRUE(script_.errors.isEmpty()) << script_.errors.join('\n').toStdString();
}

// Gives 254 bytes, zero included. Carriage return and line feed are left out because the memo
// turns them into line breaks, which are saved as a pair.
std::string EveryByteButTheBreaks() {
  std::string bytes;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
  return bytes;
}

// The same typed letter is saved in the file's own encoding: é becomes the single byte E9 in the
// Latin-1 case and the pair C3 A9 in the UTF-8 case, whose leading byte order mark is kept too.
INSTANTIATE_TEST_SUITE_P(
    Files, CommentaryBytes,
    ::testing::Values(
        CommentaryBytesCase{"Latin1", "caf\xE9\r\n\xA0\xAB cr\xE8me \xBB\x85\x9F\xFF",
                            QString::fromUtf8("é!"),
                            "caf\xE9\r\n\xA0\xAB cr\xE8me \xBB\x85\x9F\xFF\xE9!"},
        // CP1251 read as Latin-1 shows wrong letters, but every byte comes back.
        CommentaryBytesCase{"Cp1251", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0\x98\xAD", " ok",
                            "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0\x98\xAD ok"},
        CommentaryBytesCase{"EveryByte", EveryByteButTheBreaks(), "!",
                            EveryByteButTheBreaks() + "!"},
        CommentaryBytesCase{
            "Utf8", "\xEF\xBB\xBF\xD0\x96\xC2\xA0\xF0\x9D\x84\x9E\r\nend", QString::fromUtf8("中é"),
            "\xEF\xBB\xBF\xD0\x96\xC2\xA0\xF0\x9D\x84\x9E\r\nend\xE4\xB8\xAD\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CommentaryBytes, ACharacterTheCodePageLacksIsRefusedAndTheFileKept) {
  StartWithRing();
  Activate();
  // A lone E9 at the end is not valid UTF-8, so the file is read as Latin-1, which has no place
  // for a character above U+00FF.
  OpenOther("caf\xE9");
  TypeAtTheEnd(QString::fromUtf8(" 中"));
  script_.confirms.push_back(true);
  LeaveTheMemo();
  ASSERT_EQ(script_.errors.size(), 1);
  EXPECT_EQ(script_.errors[0], QString::fromUtf8("Cannot write file \"") + QPath("other.txt") +
                                   QString::fromUtf8("\": the character \"中\" (U+4E2D) has no "
                                                     "byte in ISO-8859-1, the code page the "
                                                     "commentary was read in"));
  // The refusal comes before the file is touched: the old bytes are intact, and the typed text is
  // still in the memo to be corrected.
  EXPECT_EQ(ReadBytes(Path("other.txt")), "caf\xE9");
  EXPECT_EQ(Ui().Comment->toPlainText(), QString::fromUtf8("café 中"));
}

TEST_F(FileCommandsTest, FailedCommentarySaveKeepsTheTextAndClearsTheChange) {
  StartWithRing();
  Activate();
  Ui().Comment->setFocus();
  QTest::keyClicks(Ui().Comment, "x");
  // The commentary's path follows the model's name, so a folder that does not exist makes its save
  // fail. Set after the typing, just before the memo is left.
  m_->FileName = Path("missing/ring.gwo");
  script_.confirms.push_back(true);
  LeaveTheMemo();
  EXPECT_EQ(script_.errors.size(), 1);
  EXPECT_FALSE(form_->CommentChanged());
  EXPECT_TRUE(Ui().Comment->toPlainText().contains('x'));
}

}  // namespace
