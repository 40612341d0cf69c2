// orvendel-sim run: a structure file run for a number of steps, as the window's Go would run it.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <iostream>
#include <optional>

#include "model/file_error.h"
#include "model/listing.h"
#include "model/real_text.h"
#include "model/structure_file.h"
#include "run_exports.h"
#include "simulation/fault.h"
#include "simulation/run_loop.h"
#include "simulation/run_step.h"
#include "report.h"
#include "simulation/thread_count.h"
#include "verbs.h"

namespace {

struct RunOptions {
  std::string file;
  int steps = -1;
  RunControls controls;
  std::optional<long double> dt;
  std::optional<std::string> out;
  bool time = false;
  std::optional<std::string> report;      // diagnostics as CSV, a row every `every` steps
  int every = 0;                          // 0: not given, which means 1
  std::optional<long double> settleBelow;  // stop once the largest acceleration is below it
  ExportOptions exports;  // the trajectory and the film, also every `every` steps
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
    } else if (a == "--threads" && hasValue && o.controls.Threads == 0) {
      const auto n = ParseThreadCount(args[++k]);
      if (!n) return std::nullopt;
      o.controls.Threads = *n;
    } else if (a == "--out" && hasValue && !o.out) {
      o.out = args[++k];
    } else if (a == "--cool" && !haveCool) {
      o.controls.Cool = haveCool = true;
    } else if (a == "--no-blockade" && !haveBlockade) {
      o.controls.Blockade = false;
      haveBlockade = true;
    } else if (a == "--time" && !o.time) {
      o.time = true;
    } else if (a == "--report" && hasValue && !o.report) {
      o.report = args[++k];
    } else if (a == "--every" && hasValue && o.every == 0) {
      const auto n = StepCount(args[++k]);
      if (!n || *n == 0) return std::nullopt;
      o.every = *n;
    } else if (a == "--until-settled" && hasValue && !o.settleBelow) {
      try {
        o.settleBelow = ParseReal(args[++k], '.');
      } catch (const ConversionError&) {
        return std::nullopt;
      }
      if (!(*o.settleBelow > 0)) return std::nullopt;
    } else if (!haveFile && !(a.size() > 1 && a.front() == '-')) {
      o.file = a;
      haveFile = true;
    } else {
      return std::nullopt;
    }
  }
  if (!haveFile || o.steps < 0 || !o.exports.Valid()) return std::nullopt;
  if (o.every == 0) o.every = 1;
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

  RunExports exports(o->exports, o->every);
  if (!exports.Start(m, o->controls, err)) return ExitOutputError;
  bool exportFailed = false;

  int count = 0;
  // The automatic count follows the present taons, which the pair rule may thin out.
  int fewestThreads = StepThreadCount(m, o->controls), mostThreads = fewestThreads;
  std::optional<DiagnosticsReport> report;
  if (o->report) {
    try {
      report.emplace(*o->report, o->every);
      report->Add(m, o->controls.formula);
    } catch (const FileError& e) {
      err << "orvendel-sim: " << e.what() << '\n';
      return ExitOutputError;
    }
  }
  bool settled = o->settleBelow && IsSettled(m, o->controls.formula, *o->settleBelow);
  const auto start = std::chrono::steady_clock::now();
  try {
    if (o->steps > 0 && !settled)
      RunSteps(
        m, count, [&o] { return o->controls; },
        [&] {
          if (o->controls.Threads == 0) {
            const int threads = StepThreadCount(m, o->controls);
            fewestThreads = std::min(fewestThreads, threads);
            mostThreads = std::max(mostThreads, threads);
          }
          if (report) report->Add(m, o->controls.formula);
          if (!exports.AfterStep(m, o->controls, err)) {
            exportFailed = true;
            return false;
          }
          if (o->settleBelow) settled = IsSettled(m, o->controls.formula, *o->settleBelow);
          return !settled && count < o->steps;
        });
    if (exportFailed) return ExitOutputError;
    if (report) report->Finish(m, o->controls.formula);
  } catch (const FloatingPointFault& e) {
    err << "step " << count << ": " << e.what() << '\n';
    return ExitFault;
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return ExitOutputError;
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
    err << count << " steps in " << seconds << " s: " << (seconds > 0 ? count / seconds : 0.0)
        << " steps/s on " << fewestThreads;
    if (mostThreads != fewestThreads) err << " to " << mostThreads;
    err << (mostThreads == 1 ? " thread\n" : " threads\n");
  }
  if (o->settleBelow) {
    if (!settled) {
      err << "did not settle within " << o->steps << " steps\n";
      return ExitNotSettled;
    }
    err << "settled at step " << count << '\n';
  }
  return 0;
}
