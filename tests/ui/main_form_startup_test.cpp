// The main window's start-up: what each state of the start file shows, and a window that
// still works after a file error.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "ui/edit_dlg.h"
#include "window_test.h"

namespace {

using MainFormStartUp = WindowTest;

enum class StartFile { Missing, Empty, NamesMissingStructure, NamesStructure };

struct StartCase {
  const char* label;
  StartFile start;
  bool spiral;
  const char* fname;  // nullptr: the structure's name
  bool goEnabled;
  const char* fileName;  // nullptr: the structure's name
  int rowsWithValues;
  const char* corner;
  const char* dt;
};

class EachStartFile : public WindowTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(EachStartFile, ShowsItsViewNameButtonAndListing) {
  const StartCase& c = GetParam();
  const std::string structure = Path("ring.gwo");
  if (c.start == StartFile::Empty) WriteStart("");
  if (c.start == StartFile::NamesMissingStructure) WriteStart(Path("absent.gwo"));
  if (c.start == StartFile::NamesStructure) WriteRing();
  const std::string named =
      c.start == StartFile::NamesMissingStructure ? Path("absent.gwo") : structure;

  ShowWindow();
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
  EXPECT_EQ(m_.SpiralMode, c.spiral);
  EXPECT_EQ(Ui().FName->text().toStdString(), c.fname ? std::string(c.fname) : named);
  EXPECT_EQ(Ui().Go->isEnabled(), c.goEnabled);
  EXPECT_EQ(m_.FileName, c.fileName ? std::string(c.fileName) : named);
  EXPECT_EQ(RowsWithValues(), c.rowsWithValues);
  EXPECT_EQ(Cell(0, 0), c.corner);
  EXPECT_EQ(Cell(0, 48), "48");
  EXPECT_EQ(Ui().EditDT->text(), c.dt);
  EXPECT_EQ(Ui().LTime->text(), "0");
  EXPECT_EQ(CountOf(Picture(), Red) > 0, c.spiral);
  EXPECT_EQ(CountOf(Picture(), Lime) > 0, !c.spiral);
  EXPECT_EQ(form_->View().ShiftStep, 5.0L);
  EXPECT_EQ(form_->View().ScaleStep, 3.0L);
  EXPECT_EQ(form_->View().AngleStep, 0.01L);
  EXPECT_TRUE(m_.Stopped);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(m_.StartFilePath)));
}

INSTANTIATE_TEST_SUITE_P(
    MainFormStartUp, EachStartFile,
    ::testing::Values(StartCase{"Missing", StartFile::Missing, true, "File Name", false,
                                "ThetraSpiral", 0, "=A= false", "0"},
                      StartCase{"Empty", StartFile::Empty, true, "File Name", false, "ThetraSpiral",
                                0, "=A= false", "0"},
                      StartCase{"NamesMissingStructure", StartFile::NamesMissingStructure, false,
                                "The easy square", true, nullptr, 4, "=A= false", "0"},
                      StartCase{"NamesStructure", StartFile::NamesStructure, false, nullptr, true,
                                nullptr, 3, "=A= true", "0.05"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainFormStartUp, MissingStartFileIsCreatedEmpty) {
  ShowWindow();
  QFile start(QString::fromStdString(m_.StartFilePath));
  ASSERT_TRUE(start.exists());
  EXPECT_EQ(start.size(), 0);
}

TEST_F(MainFormStartUp, StartFileNamingAMissingStructureKeepsTheNameForALaterSave) {
  WriteStart(Path("absent.gwo"));
  ShowWindow();
  EXPECT_EQ(m_.StartFileName, Path("absent.gwo"));
  EXPECT_EQ(m_.FileName, Path("absent.gwo"));
  EXPECT_EQ(Ui().FName->text(), "The easy square");
  EXPECT_EQ(m_.TaonCount, 48);
}

// A name in an 8-bit code page, "gr\xF6\xDF" "e.gwo" in Latin-1 (the code page of the C and
// UTF-8 locales' commentaries), reads as that code page's letters, not as replacement marks.
TEST_F(MainFormStartUp, ANameThatIsNoUtf8ShowsInTheLocalesCodePage) {
  const std::string leaf =
      "gr\xF6\xDF"
      "e.gwo";
  WriteStructure(leaf);
  WriteStart(Path(leaf));
  ShowWindow();
  EXPECT_EQ(m_.FileName, Path(leaf));
  const QString shown = QString::fromStdString(Path("")) + QString::fromUtf8("größe.gwo");
  EXPECT_EQ(Ui().FName->text().toStdString(), shown.toStdString());
  TEditDlg* editor = form_->EditDlg();
  editor->FormPaint();
  EXPECT_EQ(editor->findChild<QLineEdit*>("EditFileName")->text().toStdString(),
            shown.toStdString());
}

// The error box names the file as the name box does.
TEST_F(MainFormStartUp, AnErrorAboutANameThatIsNoUtf8ShowsItInTheLocalesCodePage) {
  const std::string name = Path(
      "nowhere/gr\xF6\xDF"
      "e.gwo");
  WriteStart(name);
  ShowWindow();
  ASSERT_EQ(m_.FileName, name);
  Trigger("Save1");
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains(QString::fromUtf8("nowhere/größe.gwo\"")))
      << errors_[0].toStdString();
}

TEST_F(MainFormStartUp, LoadedStructureShowsItsCommentary) {
  WriteBytes(Path("ring.txt"), "first line\r\nsecond line");
  ShowWindowOnRing();
  EXPECT_EQ(Ui().Comment->toPlainText(), "first line\nsecond line");
}

TEST_F(MainFormStartUp, StructureWithoutCommentaryKeepsTheMemoText) {
  ShowWindowOnRing();
  EXPECT_EQ(Ui().Comment->toPlainText(), "No Comment");
}

// A file error at start-up is shown, skips its file step and leaves a window that works.
TEST_F(MainFormStartUp, ShortStructureFileIsShownAndTheWindowStillWorks) {
  WriteBytes(Path("short.gwo"), std::string(100, '\1'));
  WriteStart(Path("short.gwo"));
  ShowWindow();
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains(QPath("short.gwo"))) << errors_[0].toStdString();
  // Done before the read: taons mode, Go, the name; the short record is not applied.
  EXPECT_FALSE(m_.SpiralMode);
  EXPECT_TRUE(Ui().Go->isEnabled());
  EXPECT_EQ(Ui().FName->text().toStdString(), Path("short.gwo"));
  for (int i = 1; i <= 48; ++i) EXPECT_FALSE(m_.DaoPresent[i]) << i;
  // The rest of start-up ran: the steps, the idle state, the listing's numbers.
  EXPECT_EQ(form_->View().ShiftStep, 5.0L);
  EXPECT_EQ(form_->View().ScaleStep, 3.0L);
  EXPECT_EQ(form_->View().AngleStep, 0.01L);
  EXPECT_TRUE(m_.Stopped);
  EXPECT_EQ(Ui().EditDT->text(), "0");
  // Zoom and shift answer at once; the first press of Go starts a run.
  const long double scale = m_.Scale;
  QTest::keyClick(form_.get(), Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(m_.ShiftX, 5.0L);
  Ui().DaoForvard->click();
  EXPECT_NE(m_.Scale, scale);
  QTimer::singleShot(50, [this] { Ui().Go->click(); });
  Ui().Go->click();
  EXPECT_GT(m_.Time, 0);
  EXPECT_TRUE(m_.Stopped);
}

TEST_F(MainFormStartUp, StartFileThatCannotBeCreatedIsShownAndTheSpiralWorks) {
  m_.StartFilePath = UnwritableStartFile();
  ShowWindow();
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(m_.SpiralMode);
  EXPECT_EQ(m_.FileName, "ThetraSpiral");
  EXPECT_EQ(Ui().FName->text(), "File Name");
  EXPECT_EQ(form_->View().ShiftStep, 5.0L);
  EXPECT_TRUE(m_.Stopped);
  QTest::keyClick(form_.get(), Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(m_.ShiftX, 5.0L);
}

}  // namespace
