// The command line of orvendel-sim run, and the files it names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "output_clash.h"
#include "run_exports.h"
#include "simulation/run_step.h"
#include "verbs.h"

struct RunOptions {
  std::string file;
  int steps = -1;
  RunControls controls;
  std::optional<long double> dt;
  std::optional<std::string> out;
  int saveEvery = 0;  // OUT written every so many steps as well, 0 when not
  bool time = false;
  std::optional<std::string> report;       // diagnostics as CSV, a row every `every` steps
  int every = 0;                           // 0: not given, which means 1
  std::optional<long double> settleBelow;  // stop once the largest acceleration is below it
  std::optional<long double> progress;     // seconds between two lines of progress
  ExportOptions exports;                   // the trajectory and the film, also every `every` steps
};

// The words after "run": FILE --steps N and the options, each at most once, a value as the word
// after its option. Nothing, with the refusal in `problem` (for Refuse), for a command line that
// does not read: no file, no --steps, --save-every without --out, a view option without
// --frames. `every` comes back 1 when not given.
std::optional<RunOptions> ParseRunOptions(const Words& args, std::string& problem);

// What the run writes, for OutputClash: --out (which may be the input), --report, --trajectory,
// --frames, as given, and the listing on standard output.
std::vector<RunOutput> OutputsOf(const RunOptions& o);
