// A trajectory being recorded: the state at its start and after every K-th step, as frames of
// extended XYZ appended to a file.
#pragma once

#include <string>

#include "model/growing_file.h"
#include "model/model.h"
#include "simulation/run_step.h"

// "PE-Gravons", "E-Gravons", "PES-Gravons".
const char* FormulaName(Formula f);

class TrajectoryRecorder {
 public:
  // Creates or empties the file; `every` ≥ 1. Throws FileError.
  TrajectoryRecorder(const std::string& name, int every);

  // The state now is the first frame. Throws FileError.
  void Start(const Model& m, const RunControls& controls);
  // After a step with these controls: the frame of every `every`-th step since Start. Throws
  // FileError; the file then holds the frames before it.
  void AfterStep(const Model& m, const RunControls& controls);

  const std::string& Name() const { return file_.Name(); }
  int Frames() const { return frames_; }

 private:
  void Write(const Model& m, const RunControls& controls, long double time);
  void StartClock(const Model& m);
  // The simulated time of the state after a step: the time step may change between steps, so
  // the clock runs in stretches of one time step, each counted on from where the last ended.
  long double TimeOf(const Model& m);

  GrowingFile file_;
  int every_;
  long long stepsSinceStart_ = 0;
  int frames_ = 0;
  long double stretchStart_ = 0, stretchDt_ = 0;
  int stretchFirstStep_ = 0, lastStep_ = 0;
};
