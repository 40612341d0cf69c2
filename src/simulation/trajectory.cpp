// A trajectory being recorded: the state at its start, after every K-th step and where a run
// ended, as frames of extended XYZ appended to a file.
#include "simulation/trajectory.h"

#include "model/file_error.h"
#include "model/xyz_file.h"

const char* FormulaName(Formula f) {
  switch (f) {
    case Formula::E:
      return "E-Gravons";
    case Formula::PES:
      return "PES-Gravons";
    case Formula::PE:
      break;
  }
  return "PE-Gravons";
}

namespace {

// Held frames are written once they come to this many bytes, held or not.
constexpr std::size_t HeldBytesLimit = 1 << 20;

}  // namespace

TrajectoryRecorder::TrajectoryRecorder(const std::string& name, int every)
    : file_(name), every_(every < 1 ? 1 : every) {}

TrajectoryRecorder::~TrajectoryRecorder() {
  try {
    WriteHeld();
  } catch (const FileError&) {
  }
}

void TrajectoryRecorder::Start(const Model& m, const RunControls& controls, const RunClock& clock) {
  stepsSinceStart_ = 0;
  clock_ = clock;
  Write(m, controls, clock_.Now(m), false);
}

void TrajectoryRecorder::AfterStep(const Model& m, const RunControls& controls, bool hold) {
  ++stepsSinceStart_;
  const long double time = clock_.AfterStep(m);
  lastWritten_ = false;
  if (stepsSinceStart_ % every_ == 0) Write(m, controls, time, hold);
}

void TrajectoryRecorder::Finish(const Model& m, const RunControls& controls) {
  if (lastWritten_) return WriteHeld();
  Write(m, controls, clock_.Now(m), false);
}

void TrajectoryRecorder::Write(const Model& m, const RunControls& controls, long double time,
                               bool hold) {
  const XyzFrameInfo info{
      m.Time, time, m.Dt, FormulaName(controls.formula), controls.Cool, controls.Blockade};
  AppendXyzFrame(held_, m, info);
  ends_.push_back(held_.size());
  lastWritten_ = true;
  if (!hold || held_.size() >= HeldBytesLimit) WriteHeld();
}

void TrajectoryRecorder::WriteHeld() {
  if (held_.empty()) return;
  struct Emptied {
    TrajectoryRecorder& r;
    ~Emptied() {
      r.held_.clear();
      r.ends_.clear();
    }
  } emptied{*this};
  try {
    file_.Append(held_);
    frames_ += static_cast<int>(ends_.size());
    return;
  } catch (const FileError&) {
    if (ends_.size() == 1) throw;
  }
  // The piece was taken back whole: frame by frame, the file keeps as many as it would have
  // kept had each been written at its step, such as those a full disk still had room for.
  const std::string_view held(held_);
  std::size_t begin = 0;
  for (const std::size_t end : ends_) {
    file_.Append(held.substr(begin, end - begin));
    ++frames_;
    begin = end;
  }
}
