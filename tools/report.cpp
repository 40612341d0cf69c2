// orvendel-sim run --report: the diagnostics of a run as CSV, a row every so many steps.
#include "report.h"

#include <cerrno>
#include <cstring>

#include "model/file_error.h"
#include "simulation/diagnostics.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& name) {
  throw FileError(std::string(what) + " \"" + name + "\": " + std::strerror(errno), false);
}

}  // namespace

DiagnosticsReport::DiagnosticsReport(const std::string& name, int every)
    : name_(name), every_(every), out_(name, std::ios::binary | std::ios::trunc) {
  if (!out_) Fail("Cannot create file", name_);
  out_ << DiagnosticsCsvHeader() << '\n' << std::flush;
  if (!out_) Fail("Cannot write file", name_);
}

void DiagnosticsReport::Add(const Model& m, const RunControls& controls) {
  if (m.Time % every_ == 0) Write(m, controls);
}

void DiagnosticsReport::Finish(const Model& m, const RunControls& controls) {
  if (m.Time != lastStep_) Write(m, controls);
}

void DiagnosticsReport::Write(const Model& m, const RunControls& controls) {
  const std::string row =
      DiagnosticsCsvRow(Diagnose(m, controls.formula, controls.Blockade)) + "\n";
  out_.write(row.data(), static_cast<std::streamsize>(row.size()));
  out_.flush();
  if (!out_) Fail("Cannot write file", name_);
  lastStep_ = m.Time;
}

bool IsSettled(const Model& m, const RunControls& controls, long double limit) {
  return IsSettled(UnrestOf(m, controls.formula, controls.Blockade), limit);
}
