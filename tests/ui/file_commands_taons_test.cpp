// View > Taons in the window: the structure the start file names, and what the command leaves
// alone.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <cstdio>

#include "file_commands_test.h"

namespace {

using TaonsCommand = FileCommandsTest;

// What the start file holds when the command is triggered. Empty leaves it as ShowWindow did, and
// Missing removes it after the window is up, so the failure meets the command and not the start of
// the program.
enum class Given { Empty, Missing, NamesMissingStructure, NamesStructure, NamesShortFile };

// The expected values ending in Now are checked straight after the command, before a repaint. That
// matters for NamesMissingStructure, which shows 0 rows at first and 4 once FormPaint has run.
struct TaonsCase {
  const char* label;
  Given start;
  const char* fileName;  // "@name" for Path(name)
  bool drawsTaonsNow;
  int rowsNow;
  int errors;
  bool info;
};

class TaonsCommandWithAStartFile : public FileCommandsTest,
                                   public ::testing::WithParamInterface<TaonsCase> {};

TEST_P(TaonsCommandWithAStartFile, TakesItsPath) {
  const TaonsCase& c = GetParam();
  ShowWindow();  // the spiral, with an empty start file
  WriteStructure("ring.gwo");
  WriteBytes(Path("ring.txt"), "never loaded by Taons");
  // 100 bytes are too few for a structure record, so the read fails and the NamesShortFile case
  // counts one error.
  WriteBytes(Path("short.gwo"), std::string(100, '\1'));
  if (c.start == Given::Missing) std::remove(m_.StartFilePath.c_str());
  if (c.start == Given::NamesMissingStructure) WriteStart(Path("absent.gwo"));
  if (c.start == Given::NamesStructure) WriteStart(Path("ring.gwo"));
  if (c.start == Given::NamesShortFile) WriteStart(Path("short.gwo"));
  const std::string startBefore = StartFile();
  // Not zero, so that a reset of the step count would show in the check below.
  m_.Time = 9;
  const std::string expectedName =
      c.fileName[0] == '@' ? Path(c.fileName + 1) : std::string(c.fileName);

  Trigger("Daons1");
  EXPECT_EQ(errors_.size(), c.errors);
  EXPECT_EQ(infos_, c.info ? QStringList{"The start File not found."} : QStringList{});
  EXPECT_FALSE(m_.SpiralMode);
  EXPECT_TRUE(Ui().Go->isEnabled());
  EXPECT_TRUE(Ui().Null00->isEnabled());
  EXPECT_EQ(m_.FileName, expectedName);
  if (!c.info) {
    EXPECT_EQ(Ui().FName->text().toStdString(), expectedName);
  }
  // The two colours exclude each other here: lime appears once taons are drawn, red stays while
  // the picture is still the spiral's.
  EXPECT_EQ(Shows(Picture(), Lime), c.drawsTaonsNow);
  EXPECT_EQ(Shows(Picture(), Red), !c.drawsTaonsNow);
  EXPECT_EQ(RowsWithValues(), c.rowsNow);
  // Neither the commentary, the time step box, the step count nor the start file.
  EXPECT_EQ(Ui().Comment->toPlainText(), "No Comment");
  EXPECT_EQ(Ui().EditDT->text(), "0");
  EXPECT_EQ(m_.Time, 9);
  EXPECT_EQ(StartFile(), startBefore);
  if (c.start == Given::NamesMissingStructure) {
    // The easy square is built and waits for the next repaint.
    EXPECT_TRUE(m_.DaoPresent[4]);
    form_->FormPaint();
    EXPECT_TRUE(Shows(Picture(), Lime));
    EXPECT_EQ(RowsWithValues(), 4);
    EXPECT_EQ(Ui().FName->text(), QPath("absent.gwo"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    TaonsCommand, TaonsCommandWithAStartFile,
    ::testing::Values(
        TaonsCase{"Empty", Given::Empty, "This is a stabil structur of taons", true, 4, 0, false},
        TaonsCase{"Missing", Given::Missing, "ThetraSpiral", false, 0, 0, true},
        TaonsCase{"NamingAMissingStructure", Given::NamesMissingStructure, "@absent.gwo", false, 0,
                  0, false},
        TaonsCase{"NamingAStructure", Given::NamesStructure, "@ring.gwo", true, 3, 0, false},
        TaonsCase{"NamingAShortFile", Given::NamesShortFile, "@short.gwo", false, 0, 1, false}),
    [](const auto& info) { return std::string(info.param.label); });

// The repaint takes the model's name from the start file, which is empty, while the label keeps
// the old text. Save then has no name to write to: it must report one error and leave no new file
// in the folder.
TEST_F(TaonsCommand, RepaintAfterItWithAnEmptyStartFileLeavesNoNameToSaveTo) {
  ShowWindow();
  Trigger("Daons1");
  ASSERT_EQ(m_.FileName, "This is a stabil structur of taons");
  form_->RequestFormPaint();
  Settle();
  EXPECT_EQ(m_.FileName, "");
  EXPECT_EQ(Ui().FName->text(), "This is a stabil structur of taons");

  const auto before = folder_.Entries();
  Trigger("Save1");
  EXPECT_EQ(errors_.size(), 1);
  EXPECT_EQ(folder_.Entries(), before);
}

// Both values are set in the view of the taons, and the round trip through the spiral must bring
// neither back to a default.
TEST_F(TaonsCommand, KeepsTheViewOfTheTaonsAsItWas) {
  ShowWindowOnRing();
  m_.ViewPsi = 0.5L;
  m_.Scale = 60;
  Trigger("Spiral1");
  Trigger("Daons1");
  EXPECT_EQ(m_.ViewPsi, 0.5L);
  EXPECT_EQ(m_.Scale, 60);
}

}  // namespace
