// orvendel-sim run --report: the diagnostics of a run as CSV, a row every so many steps.
#include "report.h"

#include "simulation/diagnostics.h"

// Appends diagnostics rows to a CSV file as a run advances. The constructor writes the header, Add
// filters by step count, and Finish uses the last step written to avoid a duplicate row.
DiagnosticsReport::DiagnosticsReport(const std::string& name, int every)
    : file_(name), every_(every) {
  file_.Append(DiagnosticsCsvHeader() + "\n");
}

void DiagnosticsReport::Add(const Model& m, const RunControls& controls, AccelerationMemo* keep) {
  // `every_` must not be 0, since the remainder would be undefined; ParseRunOptions turns 0 into
  // 1.
  if (m.Time % every_ == 0) Write(m, controls, keep);
}

void DiagnosticsReport::Finish(const Model& m, const RunControls& controls) {
  if (m.Time != lastStep_) Write(m, controls);
}

void DiagnosticsReport::Write(const Model& m, const RunControls& controls, AccelerationMemo* keep) {
  file_.Append(
      DiagnosticsCsvRow(Diagnose(m, controls.formula, controls.Blockade, controls.Threads, keep)) +
      "\n");
  lastStep_ = m.Time;
}

bool IsSettled(const Model& m, const RunControls& controls, long double limit,
               AccelerationMemo* keep) {
  // Two arguments select the other overload, so this does not recurse.
  return IsSettled(UnrestOf(m, controls.formula, controls.Blockade, controls.Threads, keep), limit);
}
