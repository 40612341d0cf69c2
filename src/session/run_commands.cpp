// A user's session: the run and its time step, and closing while Go has not returned.
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "model/file_error.h"
#include "model/real_text.h"
#include "session/session.h"
#include "simulation/fault_report.h"
#include "simulation/run_loop.h"
#include "simulation/run_step.h"
#include "simulation/thread_count.h"
#include "view/taons_view.h"

namespace {

// The step count is an int, which a small structure fills in some hours of a run.
constexpr int LastStep = std::numeric_limits<int>::max();
const char* const GoOnFromZero = ": Save, then Open the structure to go on from step 0.";
const std::string RecordingEnded = "The trajectory is no longer recorded. ";

// The fault of step `step` again, told with where in the step and why.
FloatingPointFault Told(const FloatingPointFault& fault, const Model& m, Formula f, int step,
                        char separator) {
  return FloatingPointFault(fault, FaultReport(fault, m, f, step, separator));
}

}  // namespace

bool Session::StepCountFull() {
  if (m_.Time < LastStep) return false;
  person_.Inform("The step count is at " + std::to_string(LastStep) + ", the most it holds" +
                 GoOnFromZero);
  return true;
}

void Session::PressGo() {
  // A press during the run returns before the run's own press does.
  struct Pressed {
    int& presses;
    ~Pressed() { --presses; }
  } pressed{++goPresses_};
  if (m_.Stopped) {
    if (StepCountFull()) return;
    screen_.ShowRunning(true);
    m_.Stopped = false;
    RunLoop();
  } else {
    screen_.ShowRunning(false);
    m_.Stopped = true;
  }
}

void Session::RunLoop() {
  const int run = ++runsStarted_;
  int count = m_.Time;
  struct Counting {
    const int*& now;
    const int* outer;
    ~Counting() { now = outer; }
  } counting{runCount_, std::exchange(runCount_, &count)};
  RunControls used;
  try {
    RunSteps(
        m_, count,
        [this, &used] {
          screen_.BeforeRunStep();
          used = screen_.CurrentRunControls();
          return used;
        },
        [this, run, &used, &count] {
          // The trajectory's frames of undrawn steps wait for the next frame of the display.
          const bool frameDue = screen_.FrameDue();
          StepMade(used, !frameDue);
          const bool stepsDone = CountRunStep();
          // Undrawn steps still move the contour's screen points: a taon the pair rule removes
          // leaves its contour segments at the point of its last step, not of the last frame.
          if (frameDue)
            DrawTaons(m_, canvas_, View());
          else
            ProjectContourEnds(m_);
          // Every other command, the second press of Go included, runs in here, between steps.
          screen_.AfterStep();
          // A run started in there (Stop, then Go) has ended, stopped or faulted: this one ends
          // with it, on the state it left. Stepping on from this run's older count would fault
          // again on a faulted state, under another step's number, or write that count back.
          if (runsStarted_ != run) return false;
          // After the events, so that no press of Go can start a run inside this one.
          if (StopsItselfNow(used, stepsDone, count)) {
            screen_.ShowRunning(false);
            m_.Stopped = true;
          }
          return !m_.Stopped;
        },
        &settleMemo_);
  } catch (const FloatingPointFault& fault) {
    faultedSinceStep_ = true;
    ShowStateStoppedAt();
    throw Told(fault, m_, used.formula, count, separator_);
  } catch (...) {
    ShowStateStoppedAt();
    throw;
  }
  RecordRunsEnd(used);
  ShowStateStoppedAt();
}

void Session::ShowStateStoppedAt() {
  WriteHeldFrames();
  // Whether or not its frame was due; unless the spiral was chosen after the stop, in the last
  // step's events, and is on show. Without Show Listing the listing still showed the state before
  // the run, taons the pair rule had removed among it, for Copy to take.
  if (!m_.SpiralMode) DrawTaons(m_, canvas_, View());
  screen_.RefreshListing();
}

void Session::StepOnce() {
  if (!m_.Stopped || m_.SpiralMode || StepCountFull()) return;
  screen_.ShowRunning(true);
  m_.Stopped = false;
  int count = m_.Time;
  const RunControls controls = screen_.CurrentRunControls();
  try {
    RunStep(m_, count, controls);
  } catch (const FloatingPointFault& fault) {
    // A single step is over when it faults: nothing runs on, so nothing may look as if it did.
    // With Blockade the first taons have moved before the fault.
    faultedSinceStep_ = true;
    ShowStateStoppedAt();
    screen_.ShowRunning(false);
    m_.Stopped = true;
    throw Told(fault, m_, controls.formula, count, separator_);
  }
  StepMade(controls);
  DrawTaons(m_, canvas_, View());
  screen_.RefreshListing();
  screen_.ShowTime(m_.Time);
  screen_.ShowRunning(false);
  m_.Stopped = true;
}

bool Session::MayClose() {
  if (GoInProgress()) {
    // Without a word the close would look refused, and the window vanish at some later stop.
    if (!closeAfterGo_) screen_.ShowNotice("The window closes once the run is stopped.");
    closeAfterGo_ = true;
    return false;
  }
  try {
    LeaveTypedCommentary();
  } catch (const std::exception& e) {
    // The text is still in the memo; closing now would lose it.
    person_.ShowError(e.what());
    return false;
  }
  return true;
}

bool Session::CloseDueAfterGo() {
  if (GoInProgress() || !closeAfterGo_) return false;
  closeAfterGo_ = false;
  return true;
}

int Session::StepThreads() {
  return StepThreadCount(m_, screen_.CurrentRunControls());
}

Diagnostics Session::DiagnoseNow() {
  const RunControls controls = screen_.CurrentRunControls();
  Diagnostics d = Diagnose(m_, controls.formula, controls.Blockade, controls.Threads);
  if (runCount_ && !m_.Stopped) d.step = *runCount_;
  d.time = clock_.Now(m_, d.step);
  return d;
}

void Session::ToggleStopWhenSettled() {
  if (settleBelow_) {
    settleBelow_.reset();
    return;
  }
  const auto text =
      person_.AskText("Stop the run once every acceleration and speed is below:", settleText_);
  if (!text) return;
  const long double below = ParseReal(*text, separator_);
  // 1E-5000 was said to be no number above 0.
  if (NamesTooSmallReal(*text, below) && !std::signbit(below))
    throw ConversionError(*text + " is 0 as an extended real, whose least number above 0 is " +
                          FormatReal(std::numeric_limits<long double>::denorm_min(), separator_) +
                          ".");
  if (!(below > 0))
    throw ConversionError("A run settles only below a number above 0, not " + *text + ".");
  settleText_ = *text;
  settleBelow_ = below;
}

bool Session::CountRunStep() {
  return stepsLeft_ > 0 && --stepsLeft_ == 0;
}

bool Session::StopsItselfNow(const RunControls& controls, bool stepsDone, int count) {
  if (m_.Stopped) return false;  // the person stopped it meanwhile
  // The loop's own count, which a load in the events has not set back with Time: the next step
  // would take it past the largest int.
  if (count == LastStep) {
    screen_.ShowStoppedItself(
        "Stopped at step " + std::to_string(LastStep) + ", the most the step count holds" +
        (m_.Time == count ? GoOnFromZero
                          : "; the structure loaded since then goes on from step 0 at Go."));
    return true;
  }
  // Unless the person armed it afresh in the events after the last step.
  if (stepsDone && stepsLeft_ == 0) {
    const std::string steps =
        stepsAsked_ == 1 ? std::string("1 step") : std::to_string(stepsAsked_) + " steps";
    screen_.ShowStoppedItself("Stopped after " + steps + ", at step " + std::to_string(m_.Time) +
                              ".");
    return true;
  }
  if (!settleBelow_) return false;
  const Unrest unrest =
      UnrestOf(m_, controls.formula, controls.Blockade, controls.Threads, &settleMemo_);
  const long double below = *settleBelow_;
  if (!IsSettled(unrest, below)) return false;
  settleBelow_.reset();
  screen_.ShowStoppedItself(
      "Settled at step " + std::to_string(m_.Time) + ": the largest acceleration, " +
      FormatReal(unrest.acceleration, separator_) + ", and speed, " +
      FormatReal(unrest.speed, separator_) + ", are below " + FormatReal(below, separator_) + ".");
  return true;
}

void Session::ToggleStopAfterSteps() {
  if (stepsLeft_ > 0) {
    stepsLeft_ = 0;
    return;
  }
  const auto text =
      person_.AskText("Stop the run after how many steps?", std::to_string(stepsAsked_));
  if (!text) return;
  // "+4" as orvendel-sim --steps and the window's reals take it.
  const auto steps = ParseTypedWholeNumber(*text);
  if (!steps || *steps < 1)
    throw ConversionError("A run stops after a whole number of steps from 1 to 2147483647, not " +
                          *text + ".");
  stepsAsked_ = stepsLeft_ = *steps;
}

void Session::CommitTimeStep(const std::string& text) {
  m_.Dt = ParseEditedReal(text, m_.Dt, separator_);
}

void Session::StartRecording(const std::string& name, int every) {
  recorder_.reset();
  auto recorder = std::make_unique<TrajectoryRecorder>(name, every);
  recorder->Start(m_, screen_.CurrentRunControls(), clock_);
  recorder_ = std::move(recorder);
}

void Session::StepMade(const RunControls& controls, bool hold) {
  faultedSinceStep_ = false;
  clock_.AfterStep(m_);
  Record([this, &controls, hold] { recorder_->AfterStep(m_, controls, hold); });
}

void Session::RecordRunsEnd(const RunControls& controls) {
  // A run started or a step made in this one's events faulted, and this run ends on its state.
  if (faultedSinceStep_) return;
  Record([this, &controls] { recorder_->Finish(m_, controls); });
}

void Session::Record(const std::function<void()>& write) {
  if (!recorder_) return;
  try {
    write();
  } catch (const FileError& e) {
    recorder_.reset();
    screen_.ShowRecordingStopped(RecordingEnded + e.what(), true);
  }
}

void Session::WriteHeldFrames() {
  Record([this] { recorder_->WriteHeld(); });
}

void Session::StopRecording() {
  WriteHeldFrames();
  recorder_.reset();
}

void Session::EndRecordingOnLoad() {
  WriteHeldFrames();
  if (!recorder_) return;
  recorder_.reset();
  screen_.ShowRecordingStopped(
      RecordingEnded + "Another structure was loaded; the file keeps the frames recorded before.",
      false);
}
