// File > Save, File > Save As and the velocity reset in the window: what each writes, and what
// a failing write or a view that does not allow them leaves alone.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>
#include <QPalette>
#include <QToolButton>
#include <cstdio>

#include "file_commands_test.h"
#include "model/record.h"
#include "model/structure_file.h"

namespace {

using FileSave = FileCommandsTest;
using VelocityReset = FileCommandsTest;

// --- Save and Save As ----------------------------------------------------------------------

TEST_F(FileSave, SaveAndSaveAsDoNothingInTheSpiralView) {
  ShowWindowOnRing();
  Trigger("Spiral1");
  ASSERT_TRUE(m_.SpiralMode);
  std::remove(Path("ring.gwo").c_str());
  saves_.push_back(QPath("copy.gwo"));
  Trigger("Save1");
  Trigger("Saveas1");
  EXPECT_TRUE(saveChoices_.empty());
  EXPECT_FALSE(Exists(Path("ring.gwo")));
  EXPECT_FALSE(Exists(Path("copy.gwo")));
  EXPECT_EQ(StartFile(), Path("ring.gwo"));
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(FileSave, SaveWritesTheModelToTheCurrentNameAndNothingElse) {
  ShowWindowOnRing();
  m_.DaoX[2] = 9.5L;
  Trigger("Save1");
  EXPECT_TRUE(errors_.isEmpty());
  EXPECT_TRUE(saveChoices_.empty());
  EXPECT_EQ(ReadBytes(Path("ring.gwo")).size(), StructureFileSize);
  EXPECT_EQ(LoadStructure(Path("ring.gwo")).DaoX[2], 9.5L);
  EXPECT_EQ(StartFile(), Path("ring.gwo"));
}

TEST_F(FileSave, SaveAsReplacesWithoutAskingAndSetsBothNamesAndTheStartFile) {
  ShowWindowOnRing();
  WriteBytes(Path("copy.gwo"), "an older file");
  m_.DaoA[1] = 42;
  saves_.push_back(QPath("copy.gwo"));

  Trigger("Saveas1");
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
  EXPECT_TRUE(questions_.isEmpty());
  ASSERT_EQ(saveChoices_.size(), 1u);
  EXPECT_EQ(saveChoices_[0].filter, "Taons files (*gwo)|*.gwo");
  EXPECT_EQ(saveChoices_[0].defaultExtension, "gwo");
  EXPECT_FALSE(saveChoices_[0].asksBeforeReplacing);
  EXPECT_EQ(ReadBytes(Path("copy.gwo")).size(), StructureFileSize);
  EXPECT_EQ(LoadStructure(Path("copy.gwo")).DaoA[1], 42);
  EXPECT_EQ(m_.FileName, Path("copy.gwo"));
  EXPECT_EQ(m_.StartFileName, Path("copy.gwo"));
  EXPECT_EQ(StartFile(), Path("copy.gwo"));
  EXPECT_EQ(Ui().FName->text(), QPath("copy.gwo"));
  // The commentary stays where it was.
  EXPECT_FALSE(Exists(Path("copy.txt")));

  // A repaint keeps the new name, and Save writes there.
  Settle();
  EXPECT_EQ(m_.FileName, Path("copy.gwo"));
  m_.DaoA[1] = 43;
  Trigger("Save1");
  EXPECT_EQ(LoadStructure(Path("copy.gwo")).DaoA[1], 43);
  EXPECT_EQ(LoadStructure(Path("ring.gwo")).DaoA[1], 2);

  // Again beside it, but with no name: an Enter would replace the file without a question.
  Trigger("Saveas1");
  ASSERT_EQ(saveChoices_.size(), 2u);
  EXPECT_EQ(saveChoices_[1].initial, "");
  EXPECT_EQ(saveChoices_[1].folder, QString::fromStdString(folder_.path()));
}

// Save As fails at the structure file, or at the start file after the structure was written.
class FailedSaveAs : public FileCommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedSaveAs, KeepsWhatItDidBeforeTheFailingWrite) {
  const bool structureFails = GetParam();
  ShowWindowOnRing();
  const std::string target = structureFails ? Path("missing/copy.gwo") : Path("copy.gwo");
  if (!structureFails) m_.StartFilePath = UnwritableStartFile();
  saves_.push_back(QString::fromStdString(target));

  Trigger("Saveas1");
  EXPECT_EQ(errors_.size(), 1);
  EXPECT_EQ(m_.FileName, target);
  EXPECT_EQ(Ui().FName->text().toStdString(), target);
  EXPECT_EQ(Exists(target), !structureFails);
  EXPECT_EQ(m_.StartFileName, structureFails ? Path("ring.gwo") : target);
  EXPECT_EQ(ReadBytes(Path("Start.gwom")), Path("ring.gwo"));
}

INSTANTIATE_TEST_SUITE_P(FileSave, FailedSaveAs, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "AtTheStructureFile" : "AtTheStartFile");
});

// --- The velocity reset --------------------------------------------------------------------

TEST_F(VelocityReset, WithTheSaveCancelledZeroesAndWritesNothing) {
  ShowWindowOnRing();
  Ui().ShowList->setChecked(false);
  form_->DaonsTableDblClick();  // the listing shows velocities
  ASSERT_EQ(Cell(3, 2), "0.5");
  SetEveryVelocity(1.5L);
  // A change of the picture's positions would show at a redraw, which the reset does not do.
  m_.ViewX[1] += 1;
  const QImage picture = Picture();
  const auto files = folder_.Entries();
  const std::string ring = ReadBytes(Path("ring.gwo"));

  Ui().Null00->click();
  EXPECT_TRUE(errors_.isEmpty());
  EXPECT_TRUE(EveryVelocityIs(0));
  EXPECT_EQ(Ui().Null00->text(), "Yes Null");
  EXPECT_EQ(Ui().Null00->palette().color(QPalette::ButtonText), QColor(128, 0, 0));
  EXPECT_EQ(Cell(3, 2), "0");
  EXPECT_EQ(Picture(), picture);
  ASSERT_EQ(saveChoices_.size(), 1u);
  EXPECT_EQ(saveChoices_[0].filter, "Taons files (*gwo)|*.gwo");
  EXPECT_FALSE(saveChoices_[0].asksBeforeReplacing);
  EXPECT_EQ(folder_.Entries(), files);
  EXPECT_EQ(ReadBytes(Path("ring.gwo")), ring);
  EXPECT_EQ(m_.FileName, Path("ring.gwo"));
}

TEST_F(VelocityReset, SavesTheStillStructureUnderTheNewName) {
  ShowWindowOnRing();
  saves_.push_back(QPath("still.gwo"));
  Ui().Null00->click();
  EXPECT_TRUE(errors_.isEmpty());
  const Model still = LoadStructure(Path("still.gwo"));
  EXPECT_TRUE(still.DaoPresent[3]);
  EXPECT_EQ(still.DaoV[3], 0);
  EXPECT_EQ(LoadStructure(Path("ring.gwo")).DaoV[3], 0.75L);
  EXPECT_EQ(m_.StartFileName, Path("still.gwo"));
  EXPECT_EQ(StartFile(), Path("still.gwo"));
}

// The reset does nothing in the spiral view (false) or during a run (true).
class VelocityResetIsInert : public FileCommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VelocityResetIsInert, AndAsksNothing) {
  const bool running = GetParam();
  ShowWindowOnRing();
  if (running)
    m_.Stopped = false;
  else
    Trigger("Spiral1");
  SetEveryVelocity(1.5L);
  saves_.push_back(QPath("still.gwo"));
  // Called directly: the spiral disables the button, but the handler must hold on its own.
  form_->Null00Click();
  EXPECT_TRUE(EveryVelocityIs(1.5L));
  EXPECT_EQ(Ui().Null00->text(), "0");
  EXPECT_TRUE(saveChoices_.empty());
  EXPECT_FALSE(Exists(Path("still.gwo")));
  m_.Stopped = true;
}

INSTANTIATE_TEST_SUITE_P(VelocityReset, VelocityResetIsInert, ::testing::Bool(),
                         [](const auto& info) {
                           return std::string(info.param ? "DuringARun" : "InTheSpiralView");
                         });

}  // namespace
