// Bad files, bad names and bad numbers reaching the windows: each ends in a clear message or
// in the value itself, loses nothing on disk, and leaves the program working.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>

#include "model/file_io.h"
#include "model/structure_file.h"
#include "ui/edit_dlg.h"
#include "ui/main_form.h"
#include "unprivileged.h"
#include "window_test.h"

namespace {

constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double Inf = std::numeric_limits<long double>::infinity();

// Base for the cases where bad input reaches a window. Each builds its files first, then shows the
// window, and ends with ExpectStillWorking where the program must still respond.
class BadInputTest : public WindowTest {
 protected:
  // The program still answers: a view command redraws and the listing can be refilled.
  void ExpectStillWorking() {
    form_->Ui().MoveToCenter->trigger();
    form_->RefreshListing();
    // Centring the view must not touch the scale, so any value but 120 means the bad input
    // disturbed the view.
    EXPECT_EQ(m_.Scale, 120);
  }
};

// What the start file names: a folder, nothing, a link to itself, a name too long for a path.
class StartFileNaming : public BadInputTest, public ::testing::WithParamInterface<const char*> {};

// Each parameter is a name to put in the start file. None can be loaded, and none counts as an
// error: the window falls back to the square without a message, while m_.FileName keeps the name
// exactly as it was read.
TEST_P(StartFileNaming, WhatIsNoStructureShowsTheEasySquare) {
  QDir().mkpath(QPath("folder.gwo"));
  // The link's target is relative and names the link itself, so resolving it never reaches a file.
  ASSERT_EQ(::symlink("loop.gwo", Path("loop.gwo").c_str()), 0);
  // A null parameter stands for the 100000-character name, far beyond the 4096 bytes Linux allows
  // in a path. It has no folder in front, unlike the others.
  const std::string name = GetParam() ? Path(GetParam()) : std::string(100000, 'n');
  WriteStart(name);
  ShowWindow();
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
  EXPECT_EQ(form_->Ui().FName->text(), "The easy square");
  EXPECT_EQ(m_.FileName, name);
  EXPECT_TRUE(m_.DaoPresent[4]);
  EXPECT_TRUE(m_.Stopped);
  ExpectStillWorking();
}

// The generated names must be unique and hold only letters, digits and underscores, so
// "folder.gwo" is cut at its dot and becomes "Folder".
INSTANTIATE_TEST_SUITE_P(BadInputTest, StartFileNaming,
                         ::testing::Values("folder.gwo", "missing.gwo", "loop.gwo", nullptr),
                         [](const auto& info) {
                           // This must come before the string is built from the parameter, since a
                           // std::string cannot be made from a null pointer.
                           if (!info.param) return std::string("LongName");
                           std::string leaf = info.param;
                           leaf[0] = static_cast<char>(std::toupper(leaf[0]));
                           return leaf.substr(0, leaf.find('.'));
                         });

// What follows the name in the start file.
struct Tail {
  const char* label;
  // Appended to the path as it stands. Being a C string, it cannot carry a zero byte.
  const char* bytes;
};

class StartFileNameEndsAt : public BadInputTest, public ::testing::WithParamInterface<Tail> {};

// The name ends at the first carriage return or Ctrl-Z and whatever follows is ignored. If a byte
// of the tail stayed in the name, ring.gwo would not be found and its dt would not be loaded.
TEST_P(StartFileNameEndsAt, CarriageReturnOrCtrlZ) {
  // 0.125 is a power of two and so exact in binary, which lets both the value and its text be
  // compared without a tolerance.
  WriteStructure("ring.gwo", StructureOf(0.125L, {{9, 0, 0, 0, 0, 0}}));
  WriteStart(Path("ring.gwo") + GetParam().bytes);
  ShowWindow();
  EXPECT_EQ(m_.FileName, Path("ring.gwo"));
  EXPECT_EQ(m_.Dt, 0.125L);
  EXPECT_EQ(form_->Ui().EditDT->text(), "0.125");
}

INSTANTIATE_TEST_SUITE_P(BadInputTest, StartFileNameEndsAt,
                         ::testing::Values(Tail{"CrLf", "\r\n"}, Tail{"CtrlZ", "\x1a"},
                                           Tail{"CrLfThenMore", "\r\ngarbage\n"},
                                           Tail{"CtrlZThenCrLf", "\x1a\r\n"}),
                         [](const auto& info) { return std::string(info.param.label); });

// Unlike a bad name inside the start file, a start file that cannot be read at all is reported,
// once. The folder standing in its place must not be removed or replaced.
TEST_F(BadInputTest, StartFileThatIsAFolderIsReportedAndTheWindowStillOpens) {
  QDir().mkpath(QString::fromStdString(m_.StartFilePath));
  ShowWindow();
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains("Start.gwom")) << errors_[0].toStdString();
  EXPECT_TRUE(QFileInfo(QString::fromStdString(m_.StartFilePath)).isDir());
  ExpectStillWorking();
}

TEST_F(BadInputTest, NonFiniteAndHugeValuesAreListedAsText) {
  // A row is the slot followed by A, B, X, Y and Z, which the listing shows in columns 1 to 5.
  // 1e4000L needs an extended long double; a double would overflow to infinity.
  WriteRing(StructureOf(0, {{1, NaN, Inf, -Inf, 1e4000L, -1e-4940L}}));
  ShowWindow();
  const ListingModel& listing = form_->Listing();
  EXPECT_EQ(listing.CellText(1, 1), "NAN");
  EXPECT_EQ(listing.CellText(2, 1), "INF");
  EXPECT_EQ(listing.CellText(3, 1), "-INF");
  EXPECT_EQ(listing.CellText(4, 1), "1E4000");
  // So close to zero only about 35 bits of precision are left, so the stored value differs from
  // 1e-4940 at about the eleventh digit, and fifteen printed digits show it.
  EXPECT_EQ(listing.CellText(5, 1), "-9.99999999996053E-4941");  // a denormal
  ExpectStillWorking();
}

// A structure on disk with a start file naming it: the state every file case starts from.
class BadFileTest : public BadInputTest {
 protected:
  void SetUp() override {
    BadInputTest::SetUp();
    // X equals the slot number, so a later check that DaoX[5] is 5 proves this structure is still
    // the one loaded.
    WriteRing(StructureOf(0.02L, {{1, 1, 1, 1, 0, 0},
                                  {2, 1, 1, 2, 0, 0},
                                  {3, 1, 1, 3, 0, 0},
                                  {4, 1, 1, 4, 0, 0},
                                  {5, 1, 1, 5, 0, 0}}));
    // Taken before the window opens, so a write made merely by opening the file would also be
    // noticed.
    ringBytes_ = ReadFileBytes(Path("ring.gwo"), 1 << 20);
    ShowWindow();
    ASSERT_TRUE(errors_.isEmpty());
  }

  void TearDown() override {
    // The fault is set through a free function, not a member, so it would outlast a test that
    // stopped early at a failed ASSERT and break the saves of the next one.
    SetWriteFaultAfter(std::nullopt);
    BadInputTest::TearDown();
  }

  // Compares the disk with the state SetUp left: the structure byte for byte, the start file still
  // holding just the path, and no stray file, such as a half-written temporary one. Cases give the
  // obstacles they create the ending .bad so that they pass.
  void ExpectNothingLost() {
    EXPECT_EQ(ReadFileBytes(Path("ring.gwo"), 1 << 20), ringBytes_);
    EXPECT_EQ(ReadFileBytes(m_.StartFilePath, 1 << 20), Path("ring.gwo"));
    for (const std::string& entry : folder_.Entries())
      EXPECT_TRUE(entry == "ring.gwo" || entry == "Start.gwom" || entry.ends_with(".bad"))
          << "left behind: " << entry;
  }

  std::string ringBytes_;
};

TEST_F(BadFileTest, OpeningWhatIsNoStructureIsReportedAndChangesNothing) {
  WriteBytes(Path("empty.bad"), "");
  // One byte short of the 3912 a structure needs, the nearest length that must be refused.
  WriteBytes(Path("short.bad"), std::string(3911, '\x01'));
  QDir().mkpath(QPath("folder.bad"));
  ASSERT_EQ(::symlink("loop.bad", Path("loop.bad").c_str()), 0);
  struct Case {
    const char* name;
    const char* says;
  };
  // The message must give the actual reason, either the size found or the system's own error text,
  // and the full path as well. missing.gwo is never created, so it needs no .bad ending.
  const Case cases[] = {
      {"empty.bad", "has 0 bytes, a structure needs 3912"},
      {"short.bad", "has 3911 bytes, a structure needs 3912"},
      {"folder.bad", "Is a directory"},
      {"loop.bad", "Too many levels of symbolic links"},
      {"missing.gwo", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages pile up in errors_, so each pass clears them to count only its own.
    errors_.clear();
    // Queues the answer for the file dialog, so it has to come before the trigger.
    opens_.push_back(QPath(c.name));
    form_->Ui().Open1->trigger();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains(c.says)) << errors_[0].toStdString();
    EXPECT_TRUE(errors_[0].contains(QString::fromStdString(Path(c.name))));
    // A failed open must leave both the remembered name and the loaded values as they were.
    EXPECT_EQ(m_.StartFileName, Path("ring.gwo"));
    EXPECT_EQ(m_.DaoX[5], 5);
    ExpectNothingLost();
    ExpectStillWorking();
  }
}

TEST_F(BadFileTest, SavingWhereNoFileCanBeWrittenIsReportedAndLosesNothing) {
  QDir().mkpath(QPath("folder.bad"));
  ASSERT_EQ(::symlink("loop.bad", Path("loop.bad").c_str()), 0);
  // A folder that does not exist, a folder where the file should go, and a link that leads to
  // itself.
  const char* targets[] = {"no/such/folder/ring.gwo", "folder.bad", "loop.bad"};
  for (const char* target : targets) {
    SCOPED_TRACE(target);
    errors_.clear();
    m_.DaoX[1] = 77;  // a change that must not reach any file
    saves_.push_back(QPath(target));
    form_->Ui().Saveas1->trigger();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains(QString::fromStdString(Path(target))))
        << errors_[0].toStdString();
    EXPECT_TRUE(QFileInfo(QPath("folder.bad")).isDir());
    ExpectNothingLost();
    ExpectStillWorking();
  }
}

TEST_F(BadFileTest, SavingOverAFileTheUserMayNotWriteIsReportedAndLosesNothing) {
  ASSERT_EQ(::chmod(Path("ring.gwo").c_str(), 0444), 0);
  // The folder would let a rename through; and the unprivileged user must reach it.
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0777), 0);
  m_.DaoX[1] = 77;
  // Root is not held back by permission bits, so the save would succeed unless it ran as an
  // ordinary user.
  RunUnprivileged([&] {
    form_->Ui().Save1->trigger();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0].toStdString(),
              "Cannot create file \"" + Path("ring.gwo") + "\": Permission denied");
    ExpectNothingLost();
    // Qt adds ReadUser for the user running the program, so mode 0444 reads back as these four
    // flags. No write flag may appear: a refused save leaves the mode alone.
    EXPECT_TRUE(QFileInfo(QPath("ring.gwo")).permissions() ==
                (QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther));
  });
}

TEST_F(BadFileTest, AWriteThatFailsPartWayLeavesTheOldFile) {
  m_.DaoX[1] = 77;
  // The write breaks before the first byte, in the middle, and one byte before the end of the
  // 3912. Even the last must not let the incomplete file replace the old one.
  for (std::size_t after : {std::size_t{0}, std::size_t{100}, std::size_t{3911}}) {
    SCOPED_TRACE(after);
    errors_.clear();
    SetWriteFaultAfter(after);
    form_->Ui().Save1->trigger();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("No space left on device")) << errors_[0].toStdString();
    ExpectNothingLost();
  }
  SetWriteFaultAfter(std::nullopt);
  form_->Ui().Save1->trigger();  // and once the disk has room again, the save goes through
  // The list was not cleared after the loop, so the one message is from its last pass and this
  // save added none.
  EXPECT_EQ(errors_.size(), 1);
  EXPECT_EQ(LoadStructure(Path("ring.gwo")).DaoX[1], 77);
}

TEST_F(BadFileTest, CommentaryThatIsNotValidTextIsShownAndSavedOnlyWhenAsked) {
  // The bytes e9, ff and fe do not form valid UTF-8 here, and the line end is a CR LF pair.
  const std::string invalid = "caf\xe9 \xff\xfe line\r\nsecond";
  // The window is already up with ring.gwo loaded, so the structure is opened again below to have
  // its commentary read.
  WriteBytes(Path("ring.txt"), invalid);
  opens_.push_back(QPath("ring.gwo"));
  form_->Ui().Open1->trigger();
  EXPECT_TRUE(errors_.isEmpty());
  const QString shown = form_->Ui().Comment->toPlainText();
  EXPECT_TRUE(shown.startsWith("caf")) << shown.toStdString();
  // CR LF shows as a single line break. What stands in for the invalid bytes is left open; only
  // the text around them is checked.
  EXPECT_TRUE(shown.endsWith("line\nsecond")) << shown.toStdString();
  form_->CommentExit();  // answered No: the file keeps its bytes
  EXPECT_EQ(ReadFileBytes(Path("ring.txt"), 1 << 20), invalid);
  ExpectStillWorking();
}

class BadInputEditorTest : public BadInputTest {
 protected:
  // Runs `script` while the editor is up.
  void RunEditor(const std::function<void()>& script) {
    // exec() blocks in its own event loop, so the script is queued beforehand and runs once that
    // loop starts. Waiting for the window to be active gives the script working keyboard focus.
    QTimer::singleShot(0, &dlg_, [&] {
      dlg_.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg_));
      script();
      // Without this a script that leaves the dialog open would keep exec() from returning and
      // hang the test.
      if (dlg_.isVisible()) dlg_.reject();
    });
    dlg_.exec();
  }
  QLineEdit* Box(const char* name) { return dlg_.findChild<QLineEdit*>(name); }

  // Pastes through the clipboard, which the key filter does not see.
  void Paste(const char* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    Box(box)->selectAll();
    Box(box)->paste();
    // Blanks and line ends around the text are dropped on pasting, so " 5\r\n" arrives as "5".
    ASSERT_EQ(Box(box)->text(), text.trimmed());
  }

  // Built before the test body runs, so values a test then puts into m_ reach the boxes only
  // because the dialog reads them when it opens.
  TEditDlg dlg_{m_};
};

TEST_F(BadInputEditorTest, NonFiniteAndHugeValuesAreShownAsText) {
  m_.DaoPresent[1] = true;
  m_.DaoA[1] = NaN;
  m_.DaoB[1] = Inf;
  m_.DaoX[1] = 1e4000L;
  m_.Dt = -Inf;
  RunEditor([&] {
    EXPECT_EQ(Box("EditA")->text(), "NAN");
    EXPECT_EQ(Box("EditB")->text(), "INF");
    EXPECT_EQ(Box("EditX")->text(), "1E4000");
    EXPECT_EQ(Box("EditDT")->text(), "-INF");
    EXPECT_EQ(dlg_.CellText(1, 1), "NAN");
    EXPECT_EQ(dlg_.CellText(3, 1), "1E4000");
  });
}

TEST_F(BadInputEditorTest, PastedTextIsConvertedOrRefusedWithItsMessage) {
  const QString thousandDigits(1000, '7');
  const QString thousandLetters(1000, 'x');
  struct Case {
    QString text;
    bool converts;
    // Zero in a case that converts means the result is checked by range instead of exactly.
    long double value;
  };
  // Hexadecimal, "inf" and "NAN" are refused on input, though C's own conversion takes them and
  // the boxes themselves show such values as text.
  const Case cases[] = {
      {"1e5", true, 1e5L},
      {"0x10", false, 0},
      {"inf", false, 0},
      {"NAN", false, 0},
      {thousandDigits, true, 0},
      {thousandLetters, false, 0},
      // A copied spreadsheet cell ends in a line end; the blanks around are no part of it.
      {" 5\r\n", true, 5},
      {"5 5", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.left(20).toStdString());
    errors_.clear();
    // A marker that no case converts to, so finding 42 afterwards proves the refused text was not
    // stored.
    m_.DaoA[1] = 42;
    RunEditor([&] {
      Paste("EditA", c.text);
      QTest::mouseClick(dlg_.findChild<QPushButton*>("Submit"), Qt::LeftButton);
    });
    if (c.converts) {
      EXPECT_TRUE(errors_.isEmpty());
      if (c.value != 0) {
        EXPECT_EQ(m_.DaoA[1], c.value);
      } else {
        // A thousand sevens make about 7.78e999, finite in an extended long double but beyond a
        // double.
        EXPECT_TRUE(std::isfinite(m_.DaoA[1]) && m_.DaoA[1] > 7e999L);
      }
    } else {
      ASSERT_EQ(errors_.size(), 1);
      EXPECT_EQ(errors_[0], "'" + c.text + "' is not a valid floating point value");
      EXPECT_EQ(m_.DaoA[1], 42);
    }
  }
}

}  // namespace
