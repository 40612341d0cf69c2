// The editor's table and boxes: what they show on opening, and how a row is chosen and the
// mode switched.
#include <gtest/gtest.h>

#include "edit_dlg_test.h"

namespace {

using EditDlgTable = EditDlgTest;

TEST_F(EditDlgTable, OpeningShowsTheCurrentTaonTheTimeStepTheNameAndTheTable) {
  m_.DaoPresent[48] = true;
  m_.DaoA[48] = 0.00001L;
  m_.DaoX[1] = 1.0L / 3;
  Run([&] {
    EXPECT_EQ(Text("EditX"), "0.333333333333333");
    EXPECT_EQ(Box("EditX")->cursorPosition(), 0) << "a long value is shown from its start";

    EXPECT_EQ(Number(), "1");
    const QStringList boxes = {Text("EditA"), Text("EditB"), Text("EditX"), Text("EditY"),
                               Text("EditZ"), Text("EditV"), Text("EditU"), Text("EditW")};
    EXPECT_EQ(boxes,
              QStringList({"1.5", "-2", "0.333333333333333", "3", "-4", "0.125", "5", "-6"}));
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

TEST_F(EditDlgTable, AbsentTaonShowsItsStoredValuesInTheBoxes) {
  Run([&] {
    ClickCell(2, 2);
    EXPECT_EQ(Number(), "2");
    EXPECT_EQ(Text("EditA"), "7");
    EXPECT_EQ(Text("EditX"), "8");
    EXPECT_EQ(Text("EditV"), "9");
    EXPECT_FALSE(Child<QCheckBox>("DaoTrue")->isChecked());
    dlg.reject();
  });
}

TEST_F(EditDlgTable, DoubleClickSwitchesPositionsAndVelocitiesAndTheChoiceSurvivesReopening) {
  Run([&] {
    DoubleClickCell(1, 3);
    EXPECT_EQ(Number(), "3") << "the first click of a double-click selects";
    EXPECT_TRUE(dlg.EditVeloMode());
    EXPECT_EQ(Row(0), Cells({"Velo", "A", "B", "V(x)", "U(y)", "W(z)"}));
    EXPECT_EQ(Row(1), Cells({"1", "1.5", "-2", "0.125", "5", "-6"}));
    EXPECT_EQ(Row(2), Cells({"2", "", "", "", "", ""}));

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
  Run([&] {
    EXPECT_EQ(Row(0), Cells({"Velo", "A", "B", "V(x)", "U(y)", "W(z)"}));
    EXPECT_EQ(Row(3), Cells({"3", "2", "3", "7", "8", "9"}));
    dlg.reject();
  });
}

TEST_F(EditDlgTable, SelectingARowReloadsTheBoxesAndOnlyValueCellsSelect) {
  Run([&] {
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

}  // namespace
