// A trajectory being recorded: the state at its start and after every K-th step, as frames of
// extended XYZ appended to a file.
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

void TrajectoryRecorder::Start(const Model& m, const RunControls& controls) {
  stepsSinceStart_ = 0;
  StartClock(m);
  Write(m, controls, stretchStart_);
}

void TrajectoryRecorder::StartClock(const Model& m) {
  // Nothing tells how long a loaded state has run: as if at today's time step throughout.
  stretchStart_ = m.Time * m.Dt;
  stretchDt_ = m.Dt;
  stretchFirstStep_ = lastStep_ = m.Time;
}

long double TrajectoryRecorder::TimeOf(const Model& m) {
  // A load between two steps counts the steps afresh, and the clock with them.
  if (m.Time <= lastStep_) {
    StartClock(m);
    return stretchStart_;
  }
  if (m.Dt != stretchDt_) {
    stretchStart_ += (lastStep_ - stretchFirstStep_) * stretchDt_;
    stretchFirstStep_ = lastStep_;
    stretchDt_ = m.Dt;
  }
  lastStep_ = m.Time;
  return stretchStart_ + (m.Time - stretchFirstStep_) * stretchDt_;
}

void TrajectoryRecorder::AfterStep(const Model& m, const RunControls& controls) {
  ++stepsSinceStart_;
  const long double time = TimeOf(m);
  if (stepsSinceStart_ % every_ == 0) Write(m, controls, time);
}

void TrajectoryRecorder::Write(const Model& m, const RunControls& controls, long double time) {
  const XyzFrameInfo info{
      m.Time, time, m.Dt, FormulaName(controls.formula), controls.Cool, controls.Blockade};
  file_.Append(XyzFrame(m, info));
  ++frames_;
}
