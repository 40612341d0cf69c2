// A user's session: the run and its time step.
#include "model/real_text.h"
#include "session/session.h"
#include "simulation/run_loop.h"
#include "view/taons_view.h"

void Session::PressGo() {
  if (m_.Stopped) {
    screen_.ShowRunning(true);
    m_.Stopped = false;
    RunLoop();
  } else {
    screen_.ShowRunning(false);
    m_.Stopped = true;
  }
}

void Session::RunLoop() {
  int count = m_.Time;
  RunSteps(
      m_, count, [this] { return screen_.CurrentRunControls(); },
      [this] {
        DrawTaons(m_, canvas_, View());
        // Every other command, the second press of Go included, runs in here, between steps.
        screen_.AfterStep();
        return !m_.Stopped;
      });
}

void Session::StepOnce() {
  if (!m_.Stopped || m_.SpiralMode) return;
  screen_.ShowRunning(true);
  m_.Stopped = false;
  int count = m_.Time;
  RunStep(m_, count, screen_.CurrentRunControls());
  DrawTaons(m_, canvas_, View());
  screen_.RefreshListing();
  screen_.ShowTime(m_.Time);
  screen_.ShowRunning(false);
  m_.Stopped = true;
}

Diagnostics Session::DiagnoseNow() { return Diagnose(m_, screen_.CurrentRunControls().formula); }

void Session::CommitTimeStep(const std::string& text) { m_.Dt = ParseReal(text, separator_); }
