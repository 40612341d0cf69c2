// A user's session: start-up, repaints and the view commands.
#include "session/session.h"

#include "figures/figures.h"
#include "model/commentary_file.h"
#include "model/file_error.h"
#include "model/real_text.h"
#include "model/record.h"
#include "model/start_file.h"
#include "model/structure_file.h"
#include "view/spiral_view.h"
#include "view/view_matrix.h"

// Brings a session to its first state and passes the view commands on to free functions. Start-up
// tries the start file, then either loads the structure it names or builds a figure, and ends
// idle. Commands that draw take their state from View(), which syncs it with the window first;
// ToggleSpin, SetStepsFromSlider and StartDrag get only view_, with neither model nor canvas.
Session::Session(Model& m, Canvas& canvas, Person& person, Screen& screen, char decimalSeparator)
    : m_(m), canvas_(canvas), person_(person), screen_(screen), separator_(decimalSeparator) {}

ViewState& Session::View() {
  screen_.SyncView(view_);
  return view_;
}

void Session::StartUp(int outerWidth, int panTop) {
  FitCenter(m_, outerWidth, panTop);
  TurnMatrix(m_);
  bool named = false;
  try {
    // False as well when the start file was only just created or names no structure; like a failed
    // read, that leads to the built-in figure.
    named = ReadStartFileOrCreateIt() && !m_.StartFileName.empty();
  } catch (const std::exception& e) {
    person_.ShowError(e.what());
  }
  if (named) {
    try {
      // A failure here is shown, but no figure is built in its place.
      LoadStartStructure();
    } catch (const std::exception& e) {
      person_.ShowError(e.what());
    }
  } else {
    MakeFigure(m_);
    m_.FileName = "ThetraSpiral";
  }
  screen_.RefreshListing();
  ShowTimeStep();
  m_.Stopped = true;
}

bool Session::ReadStartFileOrCreateIt() {
  try {
    ReadStartFile(m_);
    return true;
  } catch (const FileError& e) {
    // Only a file that cannot be opened is replaced by an empty one; any other error goes to
    // StartUp, so that an existing file is not overwritten.
    if (!e.CannotOpen()) throw;
  }
  CreateEmptyStartFile(m_);
  return false;
}

void Session::LoadStartStructure() {
  m_.SpiralMode = false;
  // Undoes the disabling of Go in ShowSpiral.
  screen_.EnableGo(true);
  if (ReadStartStructure())
    LoadCommentaryOf(m_.FileName);
  else
    screen_.ShowFileName("The easy square");
}

void Session::Repaint(int outerWidth, int panTop) {
  FitCenter(m_, outerWidth, panTop);
  if (RepaintView(m_, View(), canvas_)) screen_.RefreshListing();
}

void Session::Resize(int outerWidth, int panTop) {
  FitCenter(m_, outerWidth, panTop);
  RedrawView(m_, canvas_, View());
}

void Session::ShowFileName() {
  screen_.ShowFileName(m_.FileName);
}

void Session::ShowTimeStep() {
  screen_.ShowTimeStep(FormatReal(m_.Dt, separator_));
}

// Here and below, the leading :: is needed: inside the class the bare name finds the method
// itself, not the free function.
void Session::ShowSpiral() {
  ::ShowSpiral(m_, canvas_, View());
  screen_.EnableGo(false);
  screen_.EnableNull(false);
}

void Session::Turn(AngleButton b) {
  ::Turn(m_, View(), canvas_, b);
}
void Session::StopTurning() {
  ::StopTurning(m_, View(), canvas_);
}
void Session::ZoomIn() {
  ::ZoomIn(m_, View(), canvas_);
}
void Session::ZoomOut() {
  ::ZoomOut(m_, View(), canvas_);
}
void Session::Shift(ShiftDirection d) {
  ::Shift(m_, View(), canvas_, d);
}
void Session::MoveToCentre() {
  ::MoveToCentre(m_, View(), canvas_);
}
void Session::ToggleSpin() {
  ::ToggleSpin(view_);
}
void Session::ToggleNumbers() {
  ::ToggleNumbers(m_, View(), canvas_);
}
void Session::SpinTick() {
  ::SpinTick(m_, View(), canvas_);
}
void Session::SetStepsFromSlider(int position) {
  ::SetStepsFromSlider(view_, position);
}
void Session::StartDrag(MouseButton b, int x, int y) {
  ::StartDrag(view_, b, x, y);
}
void Session::EndDrag(MouseButton b, int x, int y) {
  ::EndDrag(m_, View(), canvas_, b, x, y);
}

void Session::ToggleListedVelocities() {
  listsVelocities_ = !listsVelocities_;
  screen_.RefreshListing();
}
