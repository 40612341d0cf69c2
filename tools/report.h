// orvendel-sim run --report: the diagnostics of a run as CSV, a row every so many steps.
#pragma once

#include <string>

#include "model/growing_file.h"
#include "model/model.h"
#include "simulation/acceleration_memo.h"
#include "simulation/laws.h"
#include "simulation/run_step.h"

class DiagnosticsReport {
 public:
  // Creates the file with its header line. Throws FileError.
  DiagnosticsReport(const std::string& name, int every);
  // A row for the state now when its step count is a multiple of `every`. Each row is written
  // whole, so a run that is killed or meets a full disk leaves only whole rows.
  // With `keep`, a row's accelerations are kept there for the next step.
  void Add(const Model& m, const RunControls& controls, AccelerationMemo* keep = nullptr);
  // The last state's row, where the run did not end on a multiple of `every`.
  void Finish(const Model& m, const RunControls& controls);

 private:
  void Write(const Model& m, const RunControls& controls, AccelerationMemo* keep = nullptr);

  GrowingFile file_;
  int every_;
  int lastStep_ = -1;
};

// Whether the run has brought the present taons to rest (simulation's IsSettled), along the
// axes it moves; with `keep`, its accelerations are kept there for the next step.
bool IsSettled(const Model& m, const RunControls& controls, long double limit,
               AccelerationMemo* keep = nullptr);
