// A trajectory being recorded: the state at its start, after every K-th step and where a run
// ended, as frames of extended XYZ appended to a file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/growing_file.h"
#include "model/model.h"
#include "model/xyz_file.h"
#include "simulation/run_clock.h"
#include "simulation/run_step.h"

// "PE-Gravons", "E-Gravons", "PES-Gravons".
const char* FormulaName(Formula f);

// A recorder's frames, byte for byte those AppendXyzFrame makes, at a fraction of the cost: a
// value that kept its bytes since the last frame keeps its text, and the taons' lines of a
// large structure are made on up to `threads` threads of the shared pool when it is free,
// which it is between steps.
class XyzFrameMaker {
 public:
  void Append(std::string& out, const Model& m, const XyzFrameInfo& info, int threads);

 private:
  XyzTextMemo memo_;
  std::vector<std::string> pieces_;  // the lines of each piece of taons; their room kept
};

class TrajectoryRecorder {
 public:
  // Creates or empties the file; `every` ≥ 1. Throws FileError.
  TrajectoryRecorder(const std::string& name, int every);

  // The state now is the first frame, its time that of `clock`, which the recording's clock
  // then goes on from. Throws FileError.
  void Start(const Model& m, const RunControls& controls, const RunClock& clock = {});
  // After a step with these controls: the frame of every `every`-th step since Start. With
  // `hold` it waits in memory with the others held, to be written with the next frame that is
  // not held, or by WriteHeld: a run in the window writes once a display frame, not at every
  // step. Throws FileError; the file then holds the frames before the one that failed.
  void AfterStep(const Model& m, const RunControls& controls, bool hold = false);
  // A run ended, after a step with these controls, on the state now: its frame, unless it is
  // made already, and every frame held, written. Throws FileError.
  void Finish(const Model& m, const RunControls& controls);
  // The frames held, written now. Throws FileError as AfterStep does; none is held after.
  void WriteHeld();
  // Writes what is held; a failure then goes unsaid: whoever ends a recording calls WriteHeld
  // first to hear of it.
  ~TrajectoryRecorder();
  TrajectoryRecorder(const TrajectoryRecorder&) = delete;
  TrajectoryRecorder& operator=(const TrajectoryRecorder&) = delete;

  const std::string& Name() const { return file_.Name(); }
  // The frames written, not those held.
  int Frames() const { return frames_; }

 private:
  void Write(const Model& m, const RunControls& controls, long double time, bool hold);

  GrowingFile file_;
  std::string held_;               // frames made and not yet written; its room kept
  std::vector<std::size_t> ends_;  // where each frame in held_ ends
  int every_;
  long long stepsSinceStart_ = 0;
  int frames_ = 0;
  // Whether the last frame is of the state after the last step, or of the start.
  bool lastWritten_ = false;
  RunClock clock_;
  XyzFrameMaker maker_;
};
