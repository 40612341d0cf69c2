// A trajectory being recorded: the state at its start, after every K-th step and where a run
// ended, as frames of extended XYZ appended to a file.
#include "simulation/trajectory.h"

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

TrajectoryRecorder::TrajectoryRecorder(const std::string& name, int every)
    : file_(name), every_(every < 1 ? 1 : every) {}

void TrajectoryRecorder::Start(const Model& m, const RunControls& controls, const RunClock& clock) {
  stepsSinceStart_ = 0;
  clock_ = clock;
  Write(m, controls, clock_.Now(m));
}

void TrajectoryRecorder::AfterStep(const Model& m, const RunControls& controls) {
  ++stepsSinceStart_;
  const long double time = clock_.AfterStep(m);
  lastWritten_ = false;
  if (stepsSinceStart_ % every_ == 0) Write(m, controls, time);
}

void TrajectoryRecorder::Finish(const Model& m, const RunControls& controls) {
  if (!lastWritten_) Write(m, controls, clock_.Now(m));
}

void TrajectoryRecorder::Write(const Model& m, const RunControls& controls, long double time) {
  const XyzFrameInfo info{
      m.Time, time, m.Dt, FormulaName(controls.formula), controls.Cool, controls.Blockade};
  file_.Append(XyzFrame(m, info));
  ++frames_;
  lastWritten_ = true;
}
