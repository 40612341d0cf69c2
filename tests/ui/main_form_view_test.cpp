// The view commands of the main window: shifts, turns and zooms from keys, buttons and the
// mouse, the step slider, the spin and the numbers, and the two views.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "ui/drawing_area.h"
#include "window_test.h"

namespace {

using MainFormView = WindowTest;

// Ctrl with an arrow normally moves the cursor by words inside an edit box or a memo, so the
// rounds with EditDT and Comment show that the picture gets the key all the same.
TEST_F(MainFormView, CtrlArrowsShiftThePictureEvenFromAnEditBox) {
  ShowWindow();
  Activate();
  struct Case {
    Qt::Key key;
    // A pointer to member lets one table cover both axes.
    long double Model::*shift;
    long double expected;
  };
  // The order matters because the model is kept between rounds: Left takes ShiftX to -5 and Right
  // brings it back to 0, then Up and Down do the same for ShiftY, so the next focus starts from 0
  // again.
  const Case cases[] = {
      {Qt::Key_Left, &Model::ShiftX, -5},
      {Qt::Key_Right, &Model::ShiftX, 0},
      {Qt::Key_Up, &Model::ShiftY, -5},
      {Qt::Key_Down, &Model::ShiftY, 0},
  };
  for (QWidget* focus : {static_cast<QWidget*>(form_.get()), static_cast<QWidget*>(Ui().EditDT),
                         static_cast<QWidget*>(Ui().Comment)}) {
    focus->setFocus();
    QCoreApplication::processEvents();
    for (const Case& c : cases) {
      // The key goes to the widget that really holds the focus, or to the form when none does.
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form_.get(),
                      c.key, Qt::ControlModifier);
      EXPECT_EQ(m_.*c.shift, c.expected) << focus->objectName().toStdString() << " " << c.key;
    }
  }
}

// The buttons are found by the names they carry, as the other window tests find controls.
TEST_F(MainFormView, SpeedButtonsZoomAndTurn) {
  ShowWindowOnRing();
  auto button = [this](const char* name) {
    auto* b = form_->findChild<QToolButton*>(name);
    // ASSERT_NE would not compile here: it returns without a value, while this lambda returns a
    // pointer.
    EXPECT_NE(b, nullptr) << name;
    return b;
  };
  // The two buttons undo each other: 111 + 9 = 120.
  QTest::mouseClick(button("DaoBack"), Qt::LeftButton);
  EXPECT_EQ(m_.Scale, 111.0L);
  QTest::mouseClick(button("DaoForvard"), Qt::LeftButton);
  EXPECT_EQ(m_.Scale, 120.0L);
  const std::pair<const char*, long double Model::*> turns[] = {
      {"DaoTeta", &Model::ViewTeta}, {"DaoPsi", &Model::ViewPsi}, {"DaoPhi1", &Model::ViewPhi}};
  for (auto [name, viewAngle] : turns) {
    QTest::mouseClick(button(name), Qt::LeftButton);
    EXPECT_EQ(m_.*viewAngle, -0.01L) << name;
  }
  // The turns went into the view's angles only; the model's own three angles must stay at zero.
  EXPECT_EQ(m_.Teta, 0.0L);
  EXPECT_EQ(m_.Psi, 0.0L);
  EXPECT_EQ(m_.Phi, 0.0L);
  m_.ShiftX = 7;
  m_.Scale = 50;
  // Centring resets the shift and the scale but keeps the turn made by the loop above.
  Trigger("MoveToCenter");
  EXPECT_EQ(m_.ShiftX, 0.0L);
  EXPECT_EQ(m_.Scale, 120.0L);
  EXPECT_EQ(m_.ViewTeta, -0.01L);
}

TEST_F(MainFormView, MouseDragsInThePictureTurnAndZoom) {
  ShowWindowOnRing();
  QTest::mousePress(Ui().Area, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseRelease(Ui().Area, Qt::LeftButton, {}, QPoint(110, 100));
  // EXPECT_EQ compares exactly, so the 10 pixels times 0.01 are written as a product, which may
  // round differently from 0.1L.
  EXPECT_EQ(m_.ViewPhi, -(10 * 0.01L));
  EXPECT_EQ(m_.Phi, 0.0L);
  QTest::mousePress(Ui().Area, Qt::RightButton, {}, QPoint(50, 60));
  QTest::mouseRelease(Ui().Area, Qt::RightButton, {}, QPoint(50, 50));
  EXPECT_EQ(m_.Scale, 150.0L);
  const ViewState& v = form_->View();
  // Y is 60, where the button went down, not 50, where it came up. The left button's point is kept
  // apart and still holds 100.
  EXPECT_EQ(v.RightDownX, 50);
  EXPECT_EQ(v.RightDownY, 60);
  EXPECT_EQ(v.LeftDownX, 100);
}

TEST_F(MainFormView, TrackBarSetsTheStepsWithoutDrawing) {
  ShowWindow();
  const QImage before = Picture();
  Ui().TrackBar->setValue(0);
  EXPECT_EQ(form_->View().AngleStep, 0.0005L);
  EXPECT_EQ(form_->View().ScaleStep, 0.5L);
  Ui().TrackBar->setValue(10);
  EXPECT_EQ(form_->View().AngleStep, 2.0L);
  EXPECT_EQ(form_->View().ScaleStep, 50.0L);
  // The steps matter to later moves only, so the picture must be the same pixel for pixel.
  EXPECT_EQ(Picture(), before);
}

TEST_F(MainFormView, ShowSpinAndNumbersToggleFlagAndCheckMarkTogether) {
  ShowWindow();
  // Qt matches window shortcuts only in the active window, so this comes before the function keys.
  Activate();
  QTest::keyClick(form_.get(), Qt::Key_F6);
  EXPECT_TRUE(form_->View().ShowSpinFlag);
  EXPECT_TRUE(Ui().ShowSpin->isChecked());
  QTest::keyClick(form_.get(), Qt::Key_F6);
  EXPECT_FALSE(form_->View().ShowSpinFlag);
  EXPECT_FALSE(Ui().ShowSpin->isChecked());

  // The spiral's labels are lime; they appear with the numbers.
  EXPECT_EQ(CountOf(Picture(), Lime), 0);
  QTest::keyClick(form_.get(), Qt::Key_F7);
  EXPECT_TRUE(form_->View().ShowNumbersFlag);
  EXPECT_TRUE(Ui().ShowNumbersOfPoints->isChecked());
  EXPECT_GT(CountOf(Picture(), Lime), 0);
}

TEST_F(MainFormView, TimerTurnsTheSpiralWhileShowSpinIsOn) {
  ShowWindow();
  Ui().ShowSpin->trigger();
  m_.Teta = 0.1L;
  // No events are processed between the trigger and this reading, so no timer tick can come in
  // between.
  const long double z = m_.ViewZ[4];
  EXPECT_TRUE(WaitFor([&] { return m_.ViewZ[4] != z; }));
  Ui().ShowSpin->trigger();
  // Ticks already due are handled before the resting value is read.
  QCoreApplication::processEvents();
  const long double stopped = m_.ViewZ[4];
  // qWait keeps the event loop running, so a timer still turning the spiral would move the point.
  QTest::qWait(400);
  EXPECT_EQ(m_.ViewZ[4], stopped);
}

TEST_F(MainFormView, SpiralCommandShowsTheSpiralAndDisablesTheRunButtons) {
  ShowWindowOnRing();
  // Without this, buttons that were disabled from the start would pass the checks below.
  ASSERT_TRUE(Ui().Go->isEnabled());
  Ui().Spiral1->trigger();
  EXPECT_TRUE(m_.SpiralMode);
  EXPECT_FALSE(Ui().Go->isEnabled());
  EXPECT_FALSE(Ui().Null00->isEnabled());
  EXPECT_GT(CountOf(Picture(), Red), 0);
  // The numbers are off here, so the spiral is drawn in red without its lime labels.
  EXPECT_EQ(CountOf(Picture(), Lime), 0);
}

TEST_F(MainFormView, ContourBoxIsWhatTheTaonsViewReads) {
  ShowWindow();
  Ui().Contour->setChecked(false);
  EXPECT_FALSE(form_->View().Contour);
  Ui().Contour->setChecked(true);
  EXPECT_TRUE(form_->View().Contour);
}

TEST_F(MainFormView, ExitClosesTheWindow) {
  ShowWindow();
  Ui().Exit1->trigger();
  EXPECT_FALSE(form_->isVisible());
}

}  // namespace
