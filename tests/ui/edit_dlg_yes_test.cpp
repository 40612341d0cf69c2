// The editor's Yes: what it stores for the current taon, and where a bad number stops it.
#include <gtest/gtest.h>

#include "edit_dlg_test.h"

namespace {

using EditDlgYes = EditDlgTest;

// Taon 2 starts absent with values of its own, so each of the eight stored numbers must come from
// the boxes.
TEST_F(EditDlgYes, YesOnAnAbsentTaonWithTheBoxCheckedMakesItPresentAndFillsItsRow) {
  Run([&] {
    ClickCell(1, 2);
    const char* values[] = {"1", "2", "3", "4", "5", "6", "7", "-0.5"};
    // The boxes are filled after the click, since selecting a taon loads its values over what they
    // held. The loop stops at 8 because the ninth name, EditDT, belongs to the model and not to a
    // taon.
    for (int i = 0; i < 8; ++i) Box(NumberBoxes[i])->setText(values[i]);
    Child<QCheckBox>("DaoTrue")->setChecked(true);
    Click("Submit");
    // A row holds the taon's number, A, B, X, Y and Z; V, U and W have no column and are checked
    // in the model below.
    EXPECT_EQ(Row(2), Cells({"2", "1", "2", "3", "4", "5"}));
    EXPECT_TRUE(dlg.isVisible());
    dlg.reject();
  });
  // Yes writes straight into the model, so rejecting the dialog afterwards does not take the
  // values back.
  EXPECT_TRUE(m_.DaoPresent[2]);
  const long double stored[] = {m_.DaoA[2], m_.DaoB[2], m_.DaoX[2], m_.DaoY[2],
                                m_.DaoZ[2], m_.DaoV[2], m_.DaoU[2], m_.DaoW[2]};
  const long double expected[] = {1, 2, 3, 4, 5, 6, 7, -0.5L};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(stored[i], expected[i]) << NumberBoxes[i];
  EXPECT_EQ(m_.ViewX[2], 99) << "Yes leaves the shown and working copies alone";
  EXPECT_EQ(m_.NewV[2], 99);
  EXPECT_EQ(m_.Dt, 0.025L) << "Yes does not read the time step";
}

TEST_F(EditDlgYes, APresenceSetByYesIsSavedAsOne) {
  // This array counts from 0, so taon 1 is at 0 and taon 2 at 1. Yes on taon 1, present already,
  // keeps its 2; taon 2 goes from absent to present and its 5 is saved as 1.
  m_.RecordBuffer.Present[0] = 2;
  m_.RecordBuffer.Present[1] = 5;
  saves_.assign(1, QString::fromStdString(Path("edited.gwo")));
  Run([&] {
    Click("Submit");
    ClickCell(1, 2);
    Child<QCheckBox>("DaoTrue")->setChecked(true);
    Click("Submit");
    Click("OKBtn");
  });
  const std::string bytes = ReadFileBytes(Path("edited.gwo"), 4000);
  ASSERT_EQ(bytes.size(), 3912u);
  EXPECT_EQ(bytes[3864], 2);
  EXPECT_EQ(bytes[3865], 1);
}

TEST_F(EditDlgYes, YesWithTheBoxUncheckedHidesAPresentTaonButKeepsItsValues) {
  Run([&] {
    Child<QCheckBox>("DaoTrue")->setChecked(false);
    Click("Submit");
    EXPECT_EQ(Row(1), Cells({"1", "", "", "", "", ""}));
    // Going to another taon and back reloads the boxes from the model, so the texts below show
    // what was kept, not what was left in the boxes.
    ClickCell(1, 3);
    ClickCell(1, 1);
    EXPECT_EQ(Text("EditA"), "1.5");
    EXPECT_EQ(Text("EditW"), "-6");
    dlg.reject();
  });
  EXPECT_FALSE(m_.DaoPresent[1]);
  EXPECT_EQ(m_.DaoA[1], 1.5L);
  EXPECT_EQ(m_.DaoZ[1], -4);
}

// Yes converts the boxes in order and stores each number before it reads the next, with presence
// set only after them all. With "-" in EditX, index 2, A and B become 1 and 2, X to W stay 0 and
// the taon stays absent.
TEST_F(EditDlgYes, ABadNumberStopsYesAtItsFieldWithTheEarlierOnesStored) {
  struct Case {
    int badField;  // index into NumberBoxes
    const char* text;
  };
  const Case cases[] = {{0, ""}, {2, "-"}, {4, "1.2.3"}, {5, "1,5"}, {7, "-"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(NumberBoxes[c.badField]) + " '" + c.text + "'");
    // Model and dialog outlive each case, so numbers stored by the one before must be cleared.
    SetTaon(2, false, {0, 0, 0, 0, 0, 0, 0, 0});
    errors_.clear();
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
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], QString("'%1' is not a valid floating point value").arg(c.text));
    const long double stored[] = {m_.DaoA[2], m_.DaoB[2], m_.DaoX[2], m_.DaoY[2],
                                  m_.DaoZ[2], m_.DaoV[2], m_.DaoU[2], m_.DaoW[2]};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(stored[i], i < c.badField ? i + 1 : 0) << NumberBoxes[i];
    EXPECT_FALSE(m_.DaoPresent[2]);
  }
}

TEST_F(EditDlgYes, OnlyTheLocalesDecimalSeparatorConverts) {
  struct Case {
    QLocale locale;
    const char* typed;
    bool converts;
    long double value;
  };
  const Case cases[] = {{QLocale::c(), "2.5", true, 2.5L},
                        {QLocale::c(), "2,5", false, 0},
                        {QLocale(QLocale::German, QLocale::Germany), "2,5", true, 2.5L},
                        {QLocale(QLocale::German, QLocale::Germany), "2.5", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + " " + c.typed);
    QLocale::setDefault(c.locale);
    // Starting from 0 tells the outcomes apart: a refused text leaves 0, a converted one gives
    // 2.5.
    m_.DaoA[1] = 0;
    errors_.clear();
    Run([&] {
      Box("EditA")->setText(c.typed);
      Click("Submit");
      dlg.reject();
    });
    EXPECT_EQ(errors_.empty(), c.converts);
    EXPECT_EQ(m_.DaoA[1], c.value);
  }
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Run([&] {
    EXPECT_EQ(Text("EditDT"), "0,025") << "numbers are shown with the locale's separator";
    dlg.reject();
  });
}

TEST_F(EditDlgYes, EnterInABoxPressesYesAndKeepsTheDialogOpen) {
  Run([&] {
    Box("EditX")->setFocus();
    Box("EditX")->setText("17");
    QTest::keyClick(Box("EditX"), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Row(1)[3], "17");
    dlg.reject();
  });
  EXPECT_EQ(m_.DaoX[1], 17);
  // Return must reach Yes and not OK, which would have asked where to save.
  EXPECT_TRUE(saveChoices_.empty());
}

}  // namespace
