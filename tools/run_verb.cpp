// orvendel-sim run: a structure file run for a number of steps, as the window's Go would run it.
#include <chrono>
#include <charconv>
#include <iostream>
#include <optional>

#include "model/file_error.h"
#include "model/listing.h"
#include "model/real_text.h"
#include "model/structure_file.h"
#include "run_exports.h"
#include "simulation/fault.h"
#include "simulation/run_step.h"
#include "verbs.h"

namespace {

struct RunOptions {
  std::string file;
  int steps = -1;
  RunControls controls;
  std::optional<long double> dt;
  std::optional<std::string> out;
  bool time = false;
  ExportOptions exports;
};

std::optional<int> StepCount(const std::string& text) {
  int n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || ptr != end || n < 0) return std::nullopt;
  return n;
}

std::optional<Formula> FormulaNamed(const std::string& name) {
  if (name == "PE") return Formula::PE;
  if (name == "E") return Formula::E;
  if (name == "PES") return Formula::PES;
  return std::nullopt;
}

// Each option at most once; the values follow their option as the next word.
std::optional<RunOptions> ParseOptions(const Words& args) {
  RunOptions o;
  bool haveFile = false, haveFormula = false, haveCool = false, haveBlockade = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    const bool hasValue = k + 1 < args.size();
    bool bad = false;
    if (o.exports.Take(args, k, bad)) {
      if (bad) return std::nullopt;
    } else if (a == "--steps" && hasValue && o.steps < 0) {
      const auto n = StepCount(args[++k]);
      if (!n) return std::nullopt;
      o.steps = *n;
    } else if (a == "--formula" && hasValue && !haveFormula) {
      const auto f = FormulaNamed(args[++k]);
      if (!f) return std::nullopt;
      o.controls.formula = *f;
      haveFormula = true;
    } else if (a == "--dt" && hasValue && !o.dt) {
      try {
        o.dt = ParseReal(args[++k], '.');
      } catch (const ConversionError&) {
        return std::nullopt;
      }
    } else if (a == "--out" && hasValue && !o.out) {
      o.out = args[++k];
    } else if (a == "--cool" && !haveCool) {
      o.controls.Cool = haveCool = true;
    } else if (a == "--no-blockade" && !haveBlockade) {
      o.controls.Blockade = false;
      haveBlockade = true;
    } else if (a == "--time" && !o.time) {
      o.time = true;
    } else if (!haveFile && !(a.size() > 1 && a.front() == '-')) {
      o.file = a;
      haveFile = true;
    } else {
      return std::nullopt;
    }
  }
  if (!haveFile || o.steps < 0 || !o.exports.Valid()) return std::nullopt;
  return o;
}

}  // namespace

int RunVerb(const Words& args, std::ostream& out, std::ostream& err) {
  const std::optional<RunOptions> o = ParseOptions(args);
  if (!o) {
    PrintUsage(err);
    return ExitUsage;
  }

  Model m;
  try {
    m = LoadStructure(o->file);
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return ExitFileError;
  }
  if (o->dt) m.Dt = *o->dt;

  RunExports exports(o->exports);
  if (!exports.Start(m, o->controls, err)) return ExitOutputError;

  int count = 0;
  const auto start = std::chrono::steady_clock::now();
  try {
    for (int s = 0; s < o->steps; ++s) {
      RunStep(m, count, o->controls);
      if (!exports.AfterStep(m, o->controls, err)) return ExitOutputError;
    }
  } catch (const FloatingPointFault& e) {
    err << "step " << count << ": " << e.what() << '\n';
    return ExitFault;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  if (o->out) {
    try {
      WriteStructureFile(m, *o->out);
    } catch (const FileError& e) {
      err << "orvendel-sim: " << e.what() << '\n';
      return ExitOutputError;
    }
  }
  ListingGrid grid;
  FillListing(m, false, grid);
  out << ListingAsText(grid, '.') << std::flush;
  if (!out) {
    err << "orvendel-sim: cannot write the listing\n";
    return ExitOutputError;
  }
  if (o->time) {
    const double seconds = elapsed.count();
    err << o->steps << " steps in " << seconds << " s: " << (seconds > 0 ? o->steps / seconds : 0.0)
        << " steps/s\n";
  }
  return 0;
}
