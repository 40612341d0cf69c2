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

void Session::CommitTimeStep(const std::string& text) { m_.Dt = ParseReal(text, separator_); }
