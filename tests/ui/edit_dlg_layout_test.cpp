// The editor's controls: their places, captions and order, and the dialog's size.
#include <gtest/gtest.h>

#include "edit_dlg_test.h"

namespace {

using EditDlgLayout = EditDlgTest;

// The dialog is never run here, so the boxes still hold the texts they were built with, such as
// "0,01", and not values from the model.
TEST_F(EditDlgLayout, ControlsHaveTheirPlacesCaptionsAndTheDialogItsFixedSize) {
  EXPECT_EQ(dlg.windowTitle(), " Editing of gravon's values");
  EXPECT_EQ(dlg.size(), QSize(787, 449));
  // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());

  struct Placed {
    const char* name;
    QRect geometry;
    const char* caption;
  };
  const Placed controls[] = {
      {"EditDT", {40, 48, 121, 21}, "0,01"},  {"EditA", {224, 48, 121, 21}, "0"},
      {"EditB", {224, 80, 121, 21}, "0"},     {"EditX", {224, 128, 121, 21}, "0"},
      {"EditY", {224, 160, 121, 21}, "0"},    {"EditZ", {224, 192, 121, 21}, "0"},
      {"EditV", {224, 240, 121, 21}, "0"},    {"EditU", {224, 272, 121, 21}, "0"},
      {"EditW", {224, 304, 121, 21}, "0"},    {"EditFileName", {8, 419, 593, 24}, "EditFileName"},
      {"Submit", {200, 371, 75, 25}, "&Yes"}, {"Saveas", {280, 371, 75, 25}, "Save As"},
      {"OKBtn", {623, 418, 75, 26}, "OK"},    {"CancelBtn", {703, 418, 75, 26}, "Cancel"},
      {"DaonsTable", {386, 2, 397, 399}, ""},
  };
  for (const Placed& p : controls) {
    QWidget* w = Child<QWidget>(p.name);
    // Stops at a missing control, since the next lines would go through a null pointer.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), p.geometry) << p.name;
    // Stays empty for a control that is neither a box nor a button, which is why DaonsTable is
    // listed with an empty caption.
    QString caption;
    if (auto* box = qobject_cast<QLineEdit*>(w)) caption = box->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) caption = button->text();
    EXPECT_EQ(caption, p.caption) << p.name;
  }

  struct Label {
    const char* name;
    QPoint at;
    const char* caption;
  };
  const Label labels[] = {
      {"LGlob", {48, 8}, "Global parametrs"}, {"Label16", {40, 32}, "Differential of time"},
      {"Label15", {16, 53}, "dt ="},          {"Label12", {224, 8}, "Gravon"},
      {"NumberOfTaon", {272, 5}, "1"},        {"Label1", {224, 32}, "Parametrs"},
      {"Label2", {200, 56}, "A ="},           {"Label3", {200, 88}, "B ="},
      {"Label4", {224, 112}, "Coordinats"},   {"Label5", {200, 136}, "X ="},
      {"Label6", {200, 168}, "Y ="},          {"Label7", {200, 200}, "Z ="},
      {"Label8", {224, 224}, "VeloCity"},     {"Label9", {200, 248}, "V ="},
      {"Label10", {200, 280}, "U ="},         {"Label11", {200, 312}, "W ="},
      {"Label13", {16, 400}, "FileName"},
  };
  for (const Label& l : labels) {
    QLabel* w = Child<QLabel>(l.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos(), l.at) << l.name;
    EXPECT_EQ(w->text(), l.caption) << l.name;
  }
  QCheckBox* daoTrue = Child<QCheckBox>("DaoTrue");
  EXPECT_EQ(daoTrue->geometry().topLeft(), QPoint(224, 344));
  EXPECT_EQ(daoTrue->height(), 17);
  // The width is not pinned like the others because it depends on the font: at least 97, and more
  // where the caption needs it.
  EXPECT_GE(daoTrue->width(), std::max(97, daoTrue->sizeHint().width())) << "its caption fits";
  EXPECT_EQ(daoTrue->text(), "There is Gravon");
  EXPECT_EQ(Child<QLabel>("LGlob")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  EXPECT_EQ(Child<QLabel>("NumberOfTaon")->font().pixelSize(), 16);
  EXPECT_TRUE(Child<QLabel>("NumberOfTaon")->font().bold());
  EXPECT_EQ(Box("EditFileName")->palette().color(QPalette::Text), QColor(0, 0, 255));
  EXPECT_FALSE(Child<QPushButton>("Submit")->icon().isNull());

  QTableWidget* t = Table();
  EXPECT_EQ(t->columnCount(), 6);
  // There are 48 rows of cells, and the header makes 49.
  EXPECT_EQ(t->rowCount() + 1, 49);  // the header row is the table's own header
  EXPECT_EQ(t->columnWidth(3), 60);
  EXPECT_EQ(t->rowHeight(10), 18);
  // The header is as high as a row, so the table reads as one even grid.
  EXPECT_EQ(t->horizontalHeader()->sizeHint().height(), 18);
  EXPECT_EQ(t->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Cells cannot be typed into; values are changed through the boxes.
  EXPECT_EQ(t->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// Sends Tab to whichever control has the focus and notes where it lands, for one full round. The
// table must pass Tab on rather than step through its cells, or the walk would stay inside it.
TEST_F(EditDlgLayout, TabWalksTheControlsFromOKBtnAndEnterPressesOK) {
  // Sixteen stops, beginning with the one after OKBtn and ending on OKBtn itself, so the list also
  // proves that the order closes into a ring.
  const QStringList expected = {
      "CancelBtn", "DaonsTable", "EditA",  "EditB",  "EditX",   "EditY",  "EditZ",        "EditV",
      "EditU",     "EditW",      "Submit", "EditDT", "DaoTrue", "Saveas", "EditFileName", "OKBtn"};
  QStringList walked;
  QString first;
  const int result = Run([&] {
    // There may be no focused control at all; an empty name then fails the comparison below
    // instead of crashing here.
    first = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
    for (int i = 0; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "");
    }
    // Return goes to the focused control, so it tests the OK button only if the round really ended
    // there.
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "OKBtn");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  // Checked after the dialog has closed, from values gathered while it was running.
  EXPECT_EQ(first, "OKBtn");
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(saveChoices_.size(), 1u) << "Enter on OKBtn runs OK's save dialog";
}

}  // namespace
