// The main window's handlers for start-up, paint and resize, the mouse, the view, the run and
// its own commands, under their classic names, each forwarding to the session or a dialog.
#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "ui/about_box.h"
#include "ui/bottom_layout.h"
#include "ui/drawing_area.h"
#include "ui/listing_view.h"
#include "ui/main_form.h"
#include "ui/number_keys.h"
#include "ui/text.h"

// --- Start-up, paint, resize and the mouse -------------------------------------------------

void TMainForm::FormCreate() {
  session_.StartUp(OuterWidth(), PanTop());
}

void TMainForm::FormPaint() {
  Guard([this] { session_.Repaint(OuterWidth(), PanTop()); });
}

// Runs after alignPanels on each resize of the client area, so Panel1's x and Area's size are
// already the new ones when they are read here.
void TMainForm::FormResize() {
  Guard([this] {
    const BottomLayout fit = FitBottomControls(ui_.Panel1->x(), ui_.PageControl->height());
    ui_.FName->resize(fit.FNameWidth, ui_.FName->height());
    ui_.Comment->resize(fit.CommentWidth, fit.CommentHeight);
    ui_.PageControl->resize(fit.PageControlWidth, ui_.PageControl->height());
    ui_.DaonsTable->resize(fit.TableWidth, ui_.DaonsTable->height());
    ui_.DaonsTable->SetColumnWidth(fit.ColumnWidth);
    // The canvas takes Area's new size before the session is told of the resize, so whatever the
    // session then does meets a canvas that already fits.
    canvas_.Resize(ui_.Area->width(), ui_.Area->height(), palette().color(QPalette::Window));
    session_.Resize(OuterWidth(), PanTop());
  });
}

void TMainForm::FormMouseDown(MouseButton button, int x, int y) {
  session_.StartDrag(button, x, y);
}

void TMainForm::FormMouseUp(MouseButton button, int x, int y) {
  Guard([&] { session_.EndDrag(button, x, y); });
}

// --- The window's own commands -------------------------------------------------------------

void TMainForm::Exit1Click() {
  // While a Go press is still being handled, closeEvent refuses this and sets closeDeferred_;
  // pressGo closes the window once the outermost press returns.
  close();
}

void TMainForm::About1Click() {
  if (aboutBox_) aboutBox_->exec();
}

// --- Forwards to the session ---------------------------------------------------------------

void TMainForm::DaonsTableDblClick() {
  session_.ToggleListedVelocities();
}
void TMainForm::Spiral1Click() {
  session_.ShowSpiral();
}
void TMainForm::AngleClick(AngleButton button) {
  session_.Turn(button);
}
void TMainForm::DaoStopClick() {
  session_.StopTurning();
}
void TMainForm::DaoForvardClick() {
  session_.ZoomIn();
}
void TMainForm::DaoBackClick() {
  session_.ZoomOut();
}
void TMainForm::Left1Click() {
  session_.Shift(ShiftDirection::Left);
}
void TMainForm::Right1Click() {
  session_.Shift(ShiftDirection::Right);
}
void TMainForm::Up1Click() {
  session_.Shift(ShiftDirection::Up);
}
void TMainForm::Down1Click() {
  session_.Shift(ShiftDirection::Down);
}
void TMainForm::MoveToCenterClick() {
  session_.MoveToCentre();
}
void TMainForm::TimerTimer() {
  session_.SpinTick();
}
void TMainForm::TrackBarChange(int position) {
  session_.SetStepsFromSlider(position);
}
void TMainForm::GoClick() {
  session_.PressGo();
}
// Called when the focus moves from the box to another control of this window, not to a dialog or
// another program. The text goes on as typed.
void TMainForm::EditDTExit() {
  session_.CommitTimeStep(FromQt(ui_.EditDT->text()));
}
void TMainForm::LTimeDblClick() {
  runPanel_->ToggleLiveTime();
}

void TMainForm::ShowSpinClick() {
  session_.ToggleSpin();
  // A click has already flipped the checkable action's mark, so it is set again from the session's
  // flag, which decides. setChecked does not emit triggered, so this cannot toggle twice.
  ui_.ShowSpin->setChecked(session_.View().ShowSpinFlag);
}

void TMainForm::ShowNumbersOfPointsClick() {
  session_.ToggleNumbers();
  ui_.ShowNumbersOfPoints->setChecked(session_.View().ShowNumbersFlag);
}

// The key is passed by reference to carry the answer back: a refused character returns as 27,
// which the event filter on the box takes as the sign to swallow the key press. An accepted one
// returns unchanged and reaches the box.
void TMainForm::EditDTKeyPress(QChar& key) {
  if (!IsNumberCharacter(key)) key = QChar(27);
}
