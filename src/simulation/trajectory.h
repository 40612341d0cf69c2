// A trajectory being recorded: the state at its start, after every K-th step and where a run
// ended, as frames of extended XYZ appended to a file.
#pragma once

#include <string>

#include "model/growing_file.h"
#include "model/model.h"
#include "simulation/run_clock.h"
#include "simulation/run_step.h"

// "PE-Gravons", "E-Gravons", "PES-Gravons".
const char* FormulaName(Formula f);

class TrajectoryRecorder {
 public:
  // Creates or empties the file; `every` ≥ 1. Throws FileError.
  TrajectoryRecorder(const std::string& name, int every);

  // The state now is the first frame, its time that of `clock`, which the recording's clock
  // then goes on from. Throws FileError.
  void Start(const Model& m, const RunControls& controls, const RunClock& clock = {});
  // After a step with these controls: the frame of every `every`-th step since Start. Throws
  // FileError; the file then holds the frames before it.
  void AfterStep(const Model& m, const RunControls& controls);
  // A run ended, after a step with these controls, on the state now: its frame, unless it is
  // written already. Throws FileError.
  void Finish(const Model& m, const RunControls& controls);

  const std::string& Name() const { return file_.Name(); }
  int Frames() const { return frames_; }

 private:
  void Write(const Model& m, const RunControls& controls, long double time);

  GrowingFile file_;
  int every_;
  long long stepsSinceStart_ = 0;
  int frames_ = 0;
  // Whether the last frame is of the state after the last step, or of the start.
  bool lastWritten_ = false;
  RunClock clock_;
};
