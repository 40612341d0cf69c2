// The editor's number boxes from the keyboard and the clipboard.
#include <gtest/gtest.h>

#include "edit_dlg_test.h"

namespace {

using EditDlgKeys = EditDlgTest;

// The filter judges characters one at a time, not the number they form: digits, comma, point and
// minus pass, while letters, plus and the blank are dropped. That is how "1,5-.9" can stand in the
// box although it is no number.
TEST_F(EditDlgKeys, NumberBoxesTakeOnlyWhatANumberNeeds) {
  Run([&] {
    for (const char* name : NumberBoxes) {
      SCOPED_TRACE(name);
      QLineEdit* box = Box(name);
      box->clear();
      box->setFocus();
      QTest::keyClicks(box, "1E+a,5-e.xZ9 ");
      EXPECT_EQ(box->text(), "1,5-.9");
      QTest::keyClick(box, Qt::Key_Backspace);
      EXPECT_EQ(box->text(), "1,5-.");
      QTest::keyClick(box, Qt::Key_Home);
      // From Home, Delete takes the leading 1, so "1,5-." becomes ",5-.".
      QTest::keyClick(box, Qt::Key_Delete);
      EXPECT_EQ(box->text(), ",5-.") << "keys that type no character pass";
    }
    // The file name box is not filtered, so the same kinds of characters stay.
    QLineEdit* name = Box("EditFileName");
    name->clear();
    QTest::keyClicks(name, "Ab+E");
    EXPECT_EQ(name->text(), "Ab+E");
    dlg.reject();
  });
}

// Letters are refused as typed text, yet with Ctrl held they must still select, copy, cut, undo
// and paste.
TEST_F(EditDlgKeys, NumberBoxesTakeEditingCommands) {
  Run([&] {
    for (const char* name : NumberBoxes) {
      SCOPED_TRACE(name);
      QLineEdit* box = Box(name);
      box->setFocus();
      box->setText("12,5");
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
      EXPECT_EQ(QApplication::clipboard()->text(), "12,5");
      QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
      EXPECT_EQ(box->text(), "");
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

// Pasting goes round the key filter, so the bad text does appear in the box. It is refused only on
// Submit, with one message, and A keeps the 1.5 it had.
TEST_F(EditDlgKeys, PastedTextIsCheckedWhenStored) {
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
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_EQ(errors_[0], "'1e+x' is not a valid floating point value");
  EXPECT_EQ(m_.DaoA[1], 1.5L);
}

}  // namespace
