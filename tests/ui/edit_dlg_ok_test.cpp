// The editor's OK, Save As and Cancel: what each writes and commits, and how a failing step
// ends.
#include <gtest/gtest.h>

#include "edit_dlg_test.h"

namespace {

using EditDlgOk = EditDlgTest;

// The time step is taken only after a file has been chosen, so the 0.5 typed here never reaches
// the model and Dt keeps 0.025.
TEST_F(EditDlgOk, OkWithTheSaveDialogCancelledClosesWithOkAndChangesNothing) {
  const int result = Run([&] {
    Box("EditDT")->setText("0.5");
    Click("OKBtn");
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(saveChoices_.size(), 1u);
  EXPECT_EQ(m_.Dt, 0.025L);
  EXPECT_EQ(m_.FileName, "ThetraSpiral");
  EXPECT_EQ(m_.StartFileName, "");
  EXPECT_EQ(
      QDir(QString::fromStdString(folder_.path())).entryList(QDir::Files | QDir::NoDotAndDotDot),
      QStringList());
  EXPECT_EQ(m_.ViewX[1], 99);
  EXPECT_EQ(m_.NewW[1], 99);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(EditDlgOk, OkSavesTheStructureTakesItsNameAndCommitsThePresentTaons) {
  // The umlaut checks that the name keeps its local 8-bit encoding on its way through QString, the
  // model and the start file.
  const std::string name = Path("Strüktur.gwo");
  saves_.assign(1, QString::fromLocal8Bit(name));
  const int result = Run([&] {
    Box("EditDT")->setText("0.5");
    Click("OKBtn");
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(errors_.empty());
  ASSERT_EQ(saveChoices_.size(), 1u);
  EXPECT_EQ(saveChoices_[0].filter, "Taons files (*.gwo)|*.gwo");
  EXPECT_EQ(saveChoices_[0].defaultExtension, "gwo");
  EXPECT_EQ(saveChoices_[0].initial, "");
  EXPECT_EQ(saveChoices_[0].folder, "");  // nothing remembered yet

  EXPECT_EQ(m_.Dt, 0.5L);
  EXPECT_EQ(ReadBytes(name).size(), 3912u);
  // Reading the file back into a fresh model and comparing the raw 3912 bytes covers the whole
  // saved record, so no field has to be listed.
  Model loaded;
  ReadStructureFile(loaded, name);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&loaded.RecordBuffer), 3912),
            QByteArray(reinterpret_cast<const char*>(&m_.RecordBuffer), 3912));
  EXPECT_EQ(m_.FileName, name);
  EXPECT_EQ(m_.StartFileName, name);
  // The start file holds the bare name, without a line end or anything else after it.
  EXPECT_EQ(ReadBytes(m_.StartFilePath), name);

  // Present taons 1 and 3 are committed into the shown and working copies; absent 2 is not.
  for (int i : {1, 3}) {
    EXPECT_EQ(m_.ViewX[i], m_.DaoX[i]);
    EXPECT_EQ(m_.ViewY[i], m_.DaoY[i]);
    EXPECT_EQ(m_.ViewZ[i], m_.DaoZ[i]);
    EXPECT_EQ(m_.NewX[i], m_.DaoX[i]);
    EXPECT_EQ(m_.NewY[i], m_.DaoY[i]);
    EXPECT_EQ(m_.NewZ[i], m_.DaoZ[i]);
    EXPECT_EQ(m_.NewV[i], m_.DaoV[i]);
    EXPECT_EQ(m_.NewU[i], m_.DaoU[i]);
    EXPECT_EQ(m_.NewW[i], m_.DaoW[i]);
  }
  EXPECT_EQ(m_.ViewX[2], 99);
  EXPECT_EQ(m_.NewV[2], 99);

  // Next time the save dialog opens beside the file chosen last, naming none.
  saves_.clear();
  // No answer is left for the save dialog, so this second OK ends as a cancelled one and serves to
  // show what the editor loads on reopening and how the save dialog is opened.
  Run([&] {
    EXPECT_EQ(Text("EditFileName"), QString::fromLocal8Bit(name));
    EXPECT_EQ(Text("EditDT"), "0.5");
    Click("OKBtn");
  });
  ASSERT_EQ(saveChoices_.size(), 2u);
  EXPECT_EQ(saveChoices_[1].initial, "");
  EXPECT_EQ(saveChoices_[1].folder, QString::fromStdString(folder_.path()));
}

TEST_F(EditDlgOk, TheFirstSaveDialogOpensBesideTheRememberedStructureNamingNone) {
  m_.StartFileName = Path("ring.gwo");
  Run([&] { Click("OKBtn"); });
  ASSERT_EQ(saveChoices_.size(), 1u);
  EXPECT_EQ(saveChoices_[0].initial, "");
  EXPECT_EQ(saveChoices_[0].folder, QString::fromStdString(folder_.path()));
  // It replaces a structure without a question, as it always has; so it names none.
  EXPECT_FALSE(saveChoices_[0].asksBeforeReplacing);
}

// OK works in a fixed order: time step, structure file, the two names, start file, commit. The
// three faults stop it at the first, second and fourth of these, and what was done before the
// fault stays done.
TEST_F(EditDlgOk, AFailingStepOfOkStopsTheRestButTheDialogStillClosesWithOk) {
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
    // One model serves the three cases, so each starts by undoing what the one before may have
    // stored, such as the Dt of 0.5 left by the structure file case.
    m_.Dt = 0.025L;
    m_.FileName = "ThetraSpiral";
    m_.StartFileName = "";
    m_.StartFilePath = Path("Start.gwom");
    m_.ViewX.fill(99);
    errors_.clear();
    // The folder named missing is not created, so opening a file in it fails. The other cases use
    // S0.gwo and S2.gwo, taken from the enum's values, so neither can find the other's file.
    const std::string name = c.fault == Fault::StructureFile
                                 ? Path("missing/S.gwo")
                                 : Path("S" + std::to_string(int(c.fault)) + ".gwo");
    if (c.fault == Fault::StartFile) m_.StartFilePath = UnwritableStartFile();
    saves_.assign(1, QString::fromLocal8Bit(name));

    const int result = Run([&] {
      Box("EditDT")->setText(c.fault == Fault::BadTimeStep ? "0.5.1" : "0.5");
      Click("OKBtn");
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(m_.ViewX[1], 99) << "the commit comes after every write";
    switch (c.fault) {
      case Fault::BadTimeStep:
        EXPECT_EQ(errors_[0], "'0.5.1' is not a valid floating point value");
        EXPECT_EQ(m_.Dt, 0.025L);
        EXPECT_TRUE(ReadBytes(name).empty());
        EXPECT_EQ(m_.FileName, "ThetraSpiral");
        break;
      case Fault::StructureFile:
        // There is no rollback: the 0.5 was stored before the write failed and remains.
        EXPECT_EQ(m_.Dt, 0.5L);
        EXPECT_EQ(m_.FileName, "ThetraSpiral");
        EXPECT_EQ(m_.StartFileName, "");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(m_.StartFilePath)));
        break;
      case Fault::StartFile:
        EXPECT_EQ(ReadBytes(name).size(), 3912u);
        // Both names were taken after the structure file was written and before the start file was
        // tried, so they stand.
        EXPECT_EQ(m_.FileName, name);
        EXPECT_EQ(m_.StartFileName, name);
        break;
    }
  }
}

// Save As shares the time step and the structure file with OK but stops there: no names, no start
// file, no commit, no closing.
TEST_F(EditDlgOk, SaveAsWritesTheFileAndKeepsTheNamesAndTheDialogOpen) {
  const std::string name = Path("copy.gwo");
  saves_.assign(1, QString::fromLocal8Bit(name));
  m_.StartFileName = "Before.gwo";
  const int result = Run([&] {
    Box("EditDT")->setText("0.5");
    Box("EditA")->setText("123");
    Click("Saveas");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Text("EditFileName"), QString::fromLocal8Bit(name));
    // The file dialog covered the dialog; once it is gone the repaint reloads every field.
    QCoreApplication::processEvents();
    // The chosen name was in the box only; the model's FileName did not change, so the reload
    // brings the old one back. In the same way the 123 typed without Yes is lost, while 0.5 is
    // already in the model.
    EXPECT_EQ(Text("EditFileName"), "ThetraSpiral");
    EXPECT_EQ(Text("EditDT"), "0.5");
    EXPECT_EQ(Text("EditA"), "1.5");
    Click("CancelBtn");
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(m_.Dt, 0.5L) << "Cancel does not undo the time step of Save As";
  EXPECT_EQ(ReadBytes(name).size(), 3912u);
  EXPECT_EQ(m_.FileName, "ThetraSpiral");
  EXPECT_EQ(m_.StartFileName, "Before.gwo");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(m_.StartFilePath)));
  EXPECT_EQ(m_.ViewX[1], 99);
  EXPECT_EQ(m_.DaoA[1], 1.5L);
}

TEST_F(EditDlgOk, SaveAsWithABadTimeStepWritesNothing) {
  saves_.assign(1, QString::fromLocal8Bit(Path("copy.gwo")));
  Run([&] {
    Box("EditDT")->setText("");
    Click("Saveas");
    EXPECT_TRUE(dlg.isVisible());
    dlg.reject();
  });
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_EQ(errors_[0], "'' is not a valid floating point value");
  EXPECT_FALSE(QFile::exists(QPath("copy.gwo")));
  EXPECT_EQ(m_.Dt, 0.025L);
}

TEST_F(EditDlgOk, EveryWayOfCancellingReturnsCancelAndKeepsWhatYesStored) {
  enum class Way { CancelBtn, Escape, Close };
  for (Way way : {Way::CancelBtn, Way::Escape, Way::Close}) {
    SCOPED_TRACE(int(way));
    // Each pass stores 8 through Yes, so the old value is put back first; otherwise later passes
    // would succeed even if Yes did nothing.
    m_.DaoA[1] = 1.5L;
    const int result = Run([&] {
      Box("EditA")->setText("8");
      Click("Submit");
      Box("EditDT")->setText("0.5");
      switch (way) {
        case Way::CancelBtn:
          Click("CancelBtn");
          break;
        case Way::Escape:
          // Escape goes to a box, not to the dialog, so this also shows that the box lets the key
          // through.
          QTest::keyClick(Box("EditB"), Qt::Key_Escape);
          break;
        case Way::Close:
          dlg.close();
          break;
      }
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(m_.DaoA[1], 8);
    EXPECT_EQ(m_.Dt, 0.025L);
    EXPECT_TRUE(saveChoices_.empty());
  }
}

}  // namespace
