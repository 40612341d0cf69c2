// The commentary memo of the window: when leaving it asks to save, what Yes and No do, and
// the bytes of a commentary file kept in the code page it was read in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <filesystem>

#include "file_commands_test.h"
#include "model/commentary_file.h"

namespace {

using CommentaryMemo = FileCommandsTest;

TEST_F(CommentaryMemo, LoadedCommentaryCountsAsAChangeAndYesSavesIt) {
  WriteBytes(Path("ring.txt"), "loaded\nwith line feeds");
  ShowWindowOnRing();
  EXPECT_TRUE(form_->CommentChanged());
  ActivateWithTheMemo();
  confirms_.push_back(true);
  LeaveTheMemo();
  EXPECT_EQ(questions_, QStringList{"The text was changed. Save now?"});
  EXPECT_FALSE(form_->CommentChanged());
  EXPECT_EQ(ReadBytes(Path("ring.txt")), "loaded\r\nwith line feeds");
  EXPECT_TRUE(Ui().EditDT->hasFocus());

  // Nothing changed since: leaving again asks nothing.
  LeaveTheMemo();
  EXPECT_EQ(questions_.size(), 1);
}

// The person answers Yes (true) or No (false).
class TypedCommentary : public FileCommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TypedCommentary, IsSavedOnYesAndKeptUnsavedOnNo) {
  const bool yes = GetParam();
  ShowWindowOnRing();  // no commentary file: the memo keeps "No Comment"
  ASSERT_FALSE(form_->CommentChanged());
  ActivateWithTheMemo();
  Ui().Comment->setFocus();
  Ui().Comment->moveCursor(QTextCursor::End);
  QTest::keyClicks(Ui().Comment, " yet");
  QTest::keyClick(Ui().Comment, Qt::Key_Return);
  QTest::keyClicks(Ui().Comment, "end");
  EXPECT_TRUE(form_->CommentChanged());
  confirms_.push_back(yes);
  LeaveTheMemo();
  EXPECT_EQ(questions_.size(), 1);
  EXPECT_FALSE(form_->CommentChanged());
  EXPECT_EQ(Ui().Comment->toPlainText(), "No Comment yet\nend");
  EXPECT_EQ(ReadBytes(Path("ring.txt")), yes ? "No Comment yet\r\nend" : "");
  EXPECT_EQ(Exists(Path("ring.txt")), yes);
}

INSTANTIATE_TEST_SUITE_P(CommentaryMemo, TypedCommentary, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Yes" : "No"); });

TEST_F(CommentaryMemo, OpeningAStructureWithoutCommentaryKeepsTheTextForTheNewName) {
  WriteBytes(Path("ring.txt"), "ring notes");
  ShowWindowOnRing();
  ActivateWithTheMemo();
  LeaveTheMemo();  // answered No: the load's change is dropped
  ASSERT_FALSE(form_->CommentChanged());
  WriteStructure("other.gwo");
  opens_.push_back(QPath("other.gwo"));
  Trigger("Open1");
  EXPECT_EQ(Ui().Comment->toPlainText(), "ring notes");
  EXPECT_FALSE(form_->CommentChanged());

  Ui().Comment->setFocus();
  Ui().Comment->moveCursor(QTextCursor::End);
  QTest::keyClicks(Ui().Comment, "!");
  confirms_.push_back(true);
  LeaveTheMemo();
  EXPECT_EQ(ReadBytes(Path("other.txt")), "ring notes!");
  EXPECT_EQ(ReadBytes(Path("ring.txt")), "ring notes");
}

TEST_F(CommentaryMemo, CommentaryEqualToTheShownTextIsNoChange) {
  WriteBytes(Path("ring.txt"), "same\r\ntext");
  ShowWindowOnRing();
  ActivateWithTheMemo();
  LeaveTheMemo();
  ASSERT_FALSE(form_->CommentChanged());
  WriteStructure("other.gwo");
  WriteBytes(Path("other.txt"), "same\ntext");
  opens_.push_back(QPath("other.gwo"));
  Trigger("Open1");
  EXPECT_FALSE(form_->CommentChanged());
}

TEST_F(CommentaryMemo, AnEmptyCommentaryIntoTheEmptiedMemoIsNoChange) {
  WriteBytes(Path("ring.txt"), "");
  ShowWindowOnRing();
  ASSERT_EQ(Ui().Comment->toPlainText(), "");
  ActivateWithTheMemo();
  LeaveTheMemo();  // answered No
  ASSERT_FALSE(form_->CommentChanged());
  WriteStructure("other.gwo");
  WriteBytes(Path("other.txt"), "");
  opens_.push_back(QPath("other.gwo"));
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
    savedCtype_ = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
  }
  void TearDown() override {
    std::setlocale(LC_CTYPE, savedCtype_.c_str());
    FileCommandsTest::TearDown();
  }
  void OpenOther(const std::string& commentary) {
    WriteStructure("other.gwo");
    WriteBytes(Path("other.txt"), commentary);
    opens_.push_back(QPath("other.gwo"));
    Trigger("Open1");
    ASSERT_TRUE(form_->CommentChanged());
  }
  void TypeAtTheEnd(const QString& text) {
    Ui().Comment->setFocus();
    Ui().Comment->moveCursor(QTextCursor::End);
    // keyClicks takes only ASCII: each character goes as the text of a key without a code.
    for (const QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, Ui().Comment, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }

  std::string savedCtype_;
};

TEST_P(CommentaryBytes, SurviveYesAndAnEditChangesOnlyWhatWasTyped) {
  ShowWindowOnRing();
  ActivateWithTheMemo();
  OpenOther(GetParam().bytes);
  confirms_.push_back(true);
  LeaveTheMemo();
  EXPECT_EQ(ReadBytes(Path("other.txt")), GetParam().bytes);

  TypeAtTheEnd(GetParam().typed);
  confirms_.push_back(true);
  LeaveTheMemo();
  EXPECT_EQ(questions_.size(), 2);
  EXPECT_EQ(ReadBytes(Path("other.txt")), GetParam().saved);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

std::string EveryByteButTheBreaks() {
  std::string bytes;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
  return bytes;
}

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
  ShowWindowOnRing();
  ActivateWithTheMemo();
  OpenOther("caf\xE9");
  TypeAtTheEnd(QString::fromUtf8(" 中"));
  confirms_.push_back(true);
  LeaveTheMemo();
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_EQ(errors_[0], QString::fromUtf8("Cannot write file \"") + QPath("other.txt") +
                            QString::fromUtf8("\": the character \"中\" (U+4E2D) has no "
                                              "byte in ISO-8859-1, the code page the "
                                              "commentary was read in"));
  EXPECT_EQ(ReadBytes(Path("other.txt")), "caf\xE9");
  EXPECT_EQ(Ui().Comment->toPlainText(), QString::fromUtf8("café 中"));
}

// Shift+Enter looks like Enter in the memo; the file must get the same line end, not a
// character that other editors show on one line and a code page has no byte for.
TEST_F(CommentaryBytes, ALineBrokenWithShiftIsALineOfTheFile) {
  ShowWindowOnRing();
  ActivateWithTheMemo();
  OpenOther("caf\xE9");
  Ui().Comment->setFocus();
  Ui().Comment->moveCursor(QTextCursor::End);
  QTest::keyClick(Ui().Comment, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(Ui().Comment, "a");
  QTest::keyClick(Ui().Comment, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
  QTest::keyClicks(Ui().Comment, "b");
  confirms_.push_back(true);
  LeaveTheMemo();
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
  EXPECT_EQ(ReadBytes(Path("other.txt")), "caf\xE9\r\na\r\nb");
}

TEST_F(CommentaryMemo, FailedCommentarySaveKeepsTheTextAndClearsTheChange) {
  ShowWindowOnRing();
  ActivateWithTheMemo();
  Ui().Comment->setFocus();
  QTest::keyClicks(Ui().Comment, "x");
  m_.FileName = Path("missing/ring.gwo");
  confirms_.push_back(true);
  LeaveTheMemo();
  EXPECT_EQ(errors_.size(), 1);
  EXPECT_FALSE(form_->CommentChanged());
  EXPECT_TRUE(Ui().Comment->toPlainText().contains('x'));
}

TEST_F(CommentaryMemo, ACommentaryTooLargeToReadIsNeverSavedOver) {
  WriteBytes(Path("ring.txt"), "ring notes");
  ShowWindowOnRing();
  ActivateWithTheMemo();
  LeaveTheMemo();  // answered No
  const std::string big(MostCommentaryBytes + 1, 'a');
  WriteBytes(Path("other.txt"), big);
  WriteStructure("other.gwo");
  opens_.push_back(QPath("other.gwo"));
  Trigger("Open1");
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains("more than 16 MiB")) << errors_[0].toStdString();
  EXPECT_EQ(Ui().Comment->toPlainText(), "ring notes");

  Ui().Comment->setFocus();
  Ui().Comment->moveCursor(QTextCursor::End);
  QTest::keyClicks(Ui().Comment, "!");
  confirms_.push_back(true);
  LeaveTheMemo();
  ASSERT_EQ(errors_.size(), 2);
  EXPECT_TRUE(errors_[1].contains("could not be read")) << errors_[1].toStdString();
  EXPECT_EQ(ReadBytes(Path("other.txt")).size(), big.size());

  // Nor when the same file is reached by another name.
  std::filesystem::create_symlink(folder_.path(), Path("link"));
  saves_.push_back(QPath("link/other.gwo"));
  Trigger("Saveas1");
  Ui().Comment->setFocus();
  QTest::keyClicks(Ui().Comment, "!");
  confirms_.push_back(true);
  LeaveTheMemo();
  ASSERT_EQ(errors_.size(), 3);
  EXPECT_EQ(ReadBytes(Path("other.txt")).size(), big.size());

  // Saved as another structure, the memo's text has a file of its own.
  saves_.push_back(QPath("third.gwo"));
  Trigger("Saveas1");
  confirms_.push_back(true);
  Ui().Comment->setFocus();
  Ui().Comment->moveCursor(QTextCursor::End);
  QTest::keyClicks(Ui().Comment, "?");
  LeaveTheMemo();
  EXPECT_EQ(ReadBytes(Path("third.txt")), "ring notes!!?");
}

// Text typed into the memo, with the memo still holding the focus.
void TypeIntoTheMemo(QPlainTextEdit* memo, const QString& text) {
  memo->setFocus();
  memo->moveCursor(QTextCursor::End);
  QTest::keyClicks(memo, text);
}

// A structure saved as ring.txt is its own commentary's name: opening it showed its bytes in the
// memo as a change, and Yes on leaving wrote the text over the structure.
TEST_F(CommentaryMemo, AStructureNamedLikeItsCommentaryIsNeitherReadNorSavedAsText) {
  WriteBytes(Path("ring.txt"), "ring notes");
  ShowWindowOnRing();
  ActivateWithTheMemo();
  LeaveTheMemo();  // answered No
  WriteStructure("notes.txt");
  const std::string structure = ReadBytes(Path("notes.txt"));
  opens_.push_back(QPath("notes.txt"));
  Trigger("Open1");
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
  EXPECT_EQ(m_.FileName, Path("notes.txt"));
  EXPECT_EQ(Ui().Comment->toPlainText(), "ring notes");
  EXPECT_FALSE(form_->CommentChanged());

  Ui().Comment->setFocus();
  QTest::keyClicks(Ui().Comment, "!");
  confirms_.push_back(true);
  LeaveTheMemo();
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains("the structure file itself")) << errors_[0].toStdString();
  EXPECT_EQ(ReadBytes(Path("notes.txt")), structure);
  EXPECT_TRUE(Ui().Comment->toPlainText().contains('!'));
}

TEST_F(CommentaryMemo, TypedTextIsAskedAboutWhenTheWindowClosesAndYesSavesIt) {
  WriteBytes(Path("ring.txt"), "notes");
  ShowWindowOnRing();
  ActivateWithTheMemo();
  TypeIntoTheMemo(Ui().Comment, " more");
  confirms_.push_back(true);
  EXPECT_TRUE(form_->close());
  EXPECT_EQ(questions_, QStringList{"The text was changed. Save now?"});
  EXPECT_EQ(ReadBytes(Path("ring.txt")), "notes more");
}

TEST_F(CommentaryMemo, ALoadedTextOrOneAnsweredForIsNotAskedAboutAgainOnClosing) {
  WriteBytes(Path("ring.txt"), "notes");
  ShowWindowOnRing();
  ASSERT_TRUE(form_->CommentChanged());  // the load counts as a change when the memo is left
  ActivateWithTheMemo();
  TypeIntoTheMemo(Ui().Comment, "!");
  LeaveTheMemo();  // answered No
  ASSERT_EQ(questions_.size(), 1);
  EXPECT_TRUE(form_->close());
  EXPECT_EQ(questions_.size(), 1);
  EXPECT_EQ(ReadBytes(Path("ring.txt")), "notes");
}

TEST_F(CommentaryMemo, ASaveThatFailsOnClosingKeepsTheWindowAndTheText) {
  ShowWindowOnRing();
  ActivateWithTheMemo();
  TypeIntoTheMemo(Ui().Comment, "x");
  m_.FileName = Path("missing/ring.gwo");
  confirms_.push_back(true);
  EXPECT_FALSE(form_->close());
  EXPECT_EQ(errors_.size(), 1);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_TRUE(Ui().Comment->toPlainText().contains('x'));
}

TEST_F(CommentaryMemo, TypedTextIsAskedAboutBeforeOpenAndSavedUnderItsOwnStructure) {
  WriteBytes(Path("ring.txt"), "ring notes");
  ShowWindowOnRing();
  ActivateWithTheMemo();
  TypeIntoTheMemo(Ui().Comment, " typed");
  WriteStructure("other.gwo");
  WriteBytes(Path("other.txt"), "other notes");
  confirms_.push_back(true);
  opens_.push_back(QPath("other.gwo"));
  Trigger("Open1");
  EXPECT_EQ(questions_, QStringList{"The text was changed. Save now?"});
  EXPECT_EQ(ReadBytes(Path("ring.txt")), "ring notes typed");
  EXPECT_EQ(Ui().Comment->toPlainText(), "other notes");
  EXPECT_EQ(ReadBytes(Path("other.txt")), "other notes");
}

// The editor's OK names the structure anew; the text typed for the old one belongs beside it.
TEST_F(CommentaryMemo, TypedTextIsAskedAboutBeforeNewAndSavedUnderItsOwnStructure) {
  WriteBytes(Path("ring.txt"), "ring notes");
  ShowWindowOnRing();
  ActivateWithTheMemo();
  TypeIntoTheMemo(Ui().Comment, " typed");
  confirms_.push_back(true);
  saves_.push_back(QPath("new.gwo"));
  QTimer::singleShot(0, form_.get(), [] {
    QApplication::activeModalWidget()->findChild<QPushButton*>("OKBtn")->click();
  });
  Trigger("New1");
  EXPECT_EQ(questions_, QStringList{"The text was changed. Save now?"});
  EXPECT_EQ(ReadBytes(Path("ring.txt")), "ring notes typed");
  EXPECT_EQ(m_.FileName, Path("new.gwo"));
  EXPECT_FALSE(Exists(Path("new.txt")));
  EXPECT_TRUE(form_->close());
  EXPECT_EQ(questions_.size(), 1);
}

}  // namespace
