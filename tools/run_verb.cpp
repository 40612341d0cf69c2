// orvendel-sim run: a structure file run for a number of steps, as the window's Go would run it.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "model/file_error.h"
#include "model/listing.h"
#include "model/real_text.h"
#include "number_words.h"
#include "refusals.h"
#include "report.h"
#include "run_exports.h"
#include "run_outputs.h"
#include "simulation/fault.h"
#include "simulation/fault_report.h"
#include "simulation/run_loop.h"
#include "simulation/run_step.h"
#include "simulation/thread_count.h"
#include "structure_io.h"
#include "verbs.h"

namespace {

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

std::optional<int> StepCount(const std::string& text) {
  const auto n = ParseWholeNumber(text);
  if (!n || *n < 0) return std::nullopt;
  return n;
}

std::optional<Formula> FormulaNamed(const std::string& name) {
  if (name == "PE") return Formula::PE;
  if (name == "E") return Formula::E;
  if (name == "PES") return Formula::PES;
  return std::nullopt;
}

// The value after the option args[k], moving k on to it; nothing, with the problem said, when
// the option came before or has no value.
const std::string* ValueOf(const Words& args, std::size_t& k, bool seen, std::string& problem) {
  if (seen) {
    problem = GivenTwice(args[k]);
  } else if (k + 1 >= args.size()) {
    problem = NeedsValue(args[k]);
  } else {
    return &args[++k];
  }
  return nullptr;
}

// Each option at most once; the values follow their option as the next word. Nothing, with
// the problem said, for a command line that does not read.
std::optional<RunOptions> ParseOptions(const Words& args, std::string& problem) {
  RunOptions o;
  bool haveFile = false, haveFormula = false, haveCool = false, haveBlockade = false;
  const auto refuse = [&](std::string why) {
    problem = std::move(why);
    return std::nullopt;
  };
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string a = args[k];
    const auto flag = [&](bool& seen) {
      if (seen) problem = GivenTwice(a);
      seen = true;
    };
    const std::string* v = nullptr;
    if (o.exports.Take(args, k, problem)) {
      // taken, or refused in `problem`
    } else if (a == "--steps") {
      if ((v = ValueOf(args, k, o.steps >= 0, problem))) {
        const auto n = StepCount(*v);
        if (!n) return refuse(BadValue(a, *v, "a whole number from 0 to 2147483647"));
        o.steps = *n;
      }
    } else if (a == "--formula") {
      if ((v = ValueOf(args, k, haveFormula, problem))) {
        const auto f = FormulaNamed(*v);
        if (!f) return refuse(BadValue(a, *v, "PE, E or PES"));
        o.controls.formula = *f;
        haveFormula = true;
      }
    } else if (a == "--dt") {
      if ((v = ValueOf(args, k, o.dt.has_value(), problem)) && !(o.dt = RealOf(*v)))
        return refuse(BadValue(a, *v, "a number"));
    } else if (a == "--threads") {
      if ((v = ValueOf(args, k, o.controls.Threads != 0, problem))) {
        const auto n = ParseThreadCount(*v);
        if (!n) return refuse(BadValue(a, *v, "a whole number, 1 or more"));
        o.controls.Threads = *n;
      }
    } else if (a == "--out") {
      if ((v = ValueOf(args, k, o.out.has_value(), problem))) o.out = *v;
    } else if (a == "--save-every") {
      if ((v = ValueOf(args, k, o.saveEvery != 0, problem))) {
        const auto n = StepCount(*v);
        if (!n || *n == 0) return refuse(BadValue(a, *v, "a whole number from 1 to 2147483647"));
        o.saveEvery = *n;
      }
    } else if (a == "--cool") {
      flag(haveCool);
      o.controls.Cool = true;
    } else if (a == "--no-blockade") {
      flag(haveBlockade);
      o.controls.Blockade = false;
    } else if (a == "--time") {
      flag(o.time);
    } else if (a == "--report") {
      if ((v = ValueOf(args, k, o.report.has_value(), problem))) o.report = *v;
    } else if (a == "--every") {
      if ((v = ValueOf(args, k, o.every != 0, problem))) {
        const auto n = StepCount(*v);
        if (!n || *n == 0) return refuse(BadValue(a, *v, "a whole number from 1 to 2147483647"));
        o.every = *n;
      }
    } else if (a == "--until-settled") {
      if ((v = ValueOf(args, k, o.settleBelow.has_value(), problem))) {
        o.settleBelow = RealOf(*v);
        if (!o.settleBelow || !(*o.settleBelow > 0))
          return refuse(BadValue(a, *v, "a number above 0"));
      }
    } else if (a == "--progress") {
      if ((v = ValueOf(args, k, o.progress.has_value(), problem))) {
        o.progress = RealOf(*v);
        if (!o.progress || !(*o.progress > 0) || !(*o.progress < 1e6L))
          return refuse(BadValue(a, *v, "a number of seconds above 0 and below 1000000"));
      }
    } else if (!haveFile && !(a.size() > 1 && a.front() == '-')) {
      o.file = a;
      haveFile = true;
    } else {
      return refuse(Unexpected(a));
    }
    if (!problem.empty()) return std::nullopt;
  }
  if (!haveFile) return refuse("run needs a structure file");
  if (o.steps < 0) return refuse("run needs --steps N");
  if (o.saveEvery != 0 && !o.out) return refuse("--save-every needs --out OUT.gwo");
  if (const std::string conflict = o.exports.Conflict(); !conflict.empty()) return refuse(conflict);
  if (o.every == 0) o.every = 1;
  return o;
}

std::vector<RunOutput> OutputsOf(const RunOptions& o) {
  std::vector<RunOutput> outputs;
  if (o.out) outputs.push_back({"--out", *o.out, false, true});
  if (o.report) outputs.push_back({"--report", *o.report});
  if (o.exports.trajectory) outputs.push_back({"--trajectory", *o.exports.trajectory});
  if (o.exports.frames) outputs.push_back({"--frames", *o.exports.frames});
  outputs.push_back({"the listing on standard output", "", true});
  return outputs;
}

// The signal that asked the run to end, 0 while none has.
volatile std::sig_atomic_t interrupted = 0;

// Ctrl+C, and the requests to end of a shutdown (SIGTERM) and of a terminal closing under the
// run (SIGHUP), e.g. a dropped ssh connection.
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The first ends the run after the step in progress; a second ends the program at once, as
// that signal does elsewhere.
extern "C" void OnInterrupt(int number) {
  if (interrupted) {
    std::signal(number, SIG_DFL);
    std::raise(number);
  }
  interrupted = number;
}

// While it lives, those signals ask the run to stop, so that an impatient hand, a shutdown or
// a lost connection still gets the state reached written out: hours of a long run are not lost
// to one key.
class InterruptEndsTheRun {
 public:
  InterruptEndsTheRun() {
    interrupted = 0;
    struct sigaction a = {};
    a.sa_handler = OnInterrupt;
    a.sa_flags = SA_RESTART;
    sigemptyset(&a.sa_mask);
    for (std::size_t k = 0; k < std::size(EndingSignals); ++k) {
      sigaction(EndingSignals[k], nullptr, &saved_[k]);
      // A signal the caller ignores stays ignored: nohup's SIGHUP, a background job's SIGINT.
      if (saved_[k].sa_handler != SIG_IGN) sigaction(EndingSignals[k], &a, nullptr);
    }
  }
  ~InterruptEndsTheRun() {
    for (std::size_t k = 0; k < std::size(EndingSignals); ++k)
      sigaction(EndingSignals[k], &saved_[k], nullptr);
  }
  InterruptEndsTheRun(const InterruptEndsTheRun&) = delete;
  InterruptEndsTheRun& operator=(const InterruptEndsTheRun&) = delete;

 private:
  struct sigaction saved_[std::size(EndingSignals)] = {};
};

// "step K of N, R steps/s, about T s left" every so often during a long run: on a terminal one
// line written over, elsewhere a line each time.
class Progress {
 public:
  Progress(std::ostream& err, int steps, long double seconds,
           std::chrono::steady_clock::time_point start)
      : err_(err),
        steps_(steps),
        every_(std::chrono::duration<double>(static_cast<double>(seconds))),
        overwrite_(&err == &std::cerr && isatty(STDERR_FILENO)),
        start_(start),
        next_(start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(every_)) {}
  ~Progress() {
    if (shown_ && overwrite_) err_ << '\n' << std::flush;
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void AfterStep(int count) {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    next_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(every_);
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? count / seconds : 0;
    std::ostringstream line;
    line << "step " << count << " of " << steps_ << ", " << static_cast<long long>(rate + 0.5)
         << " steps/s";
    if (rate > 0)
      line << ", about " << static_cast<long long>((steps_ - count) / rate + 0.5) << " s left";
    if (overwrite_) {
      err_ << '\r' << line.str() << "\x1b[K" << std::flush;
    } else {
      err_ << line.str() << '\n' << std::flush;
    }
    shown_ = true;
  }

 private:
  std::ostream& err_;
  int steps_;
  std::chrono::duration<double> every_;
  bool overwrite_;
  std::chrono::steady_clock::time_point start_, next_;
  bool shown_ = false;
};

}  // namespace

int RunVerb(const Words& args, std::ostream& out, std::ostream& err) {
  std::string problem;
  const std::optional<RunOptions> o = ParseOptions(args, problem);
  if (!o) return Refuse(err, problem);
  if (const std::string clash = OutputClash(o->file, OutputsOf(*o)); !clash.empty())
    return Refuse(err, clash);

  Model m;
  if (!LoadSaying(o->file, m, err)) return ExitFileError;
  if (o->dt) m.Dt = *o->dt;
  // Every output is checked before any is opened, so that one refused does not leave another
  // emptied or written over.
  if (o->out && !CanSaveSaying(*o->out, err)) return ExitOutputError;
  if (o->report && !CanSaveSaying(*o->report, err)) return ExitOutputError;
  RunExports exports(o->exports, o->every);
  if (!exports.Check(err) || !exports.Start(m, o->controls, err)) return ExitOutputError;
  if (o->controls.Threads > MaxStepThreads)
    err << "orvendel-sim: --threads " << o->controls.Threads << " is more than " << MaxStepThreads
        << "; running on " << MaxStepThreads << '\n';

  int count = 0;
  // The automatic count follows the present taons, which the pair rule may thin out.
  int fewestThreads = StepThreadCount(m, o->controls), mostThreads = fewestThreads;
  std::optional<DiagnosticsReport> report;
  if (o->report) {
    try {
      report.emplace(*o->report, o->every);
      report->Add(m, o->controls);
    } catch (const FileError& e) {
      err << "orvendel-sim: " << e.what() << '\n';
      return ExitOutputError;
    }
  }
  bool settled = o->settleBelow && IsSettled(m, o->controls, *o->settleBelow);
  const InterruptEndsTheRun interruptible;
  const auto start = std::chrono::steady_clock::now();
  std::optional<Progress> progress;
  if (o->progress) progress.emplace(err, o->steps, *o->progress, start);
  // What ends the run early, said once the progress line has ended: on a terminal it would
  // otherwise go on at the end of that line.
  std::ostringstream failure;
  int failed = 0;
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
            if (report) report->Add(m, o->controls);
            // A fault, a crash or a power cut hours into a run then costs at most the steps
            // since the last save; each save replaces the file whole.
            if (o->saveEvery != 0 && count % o->saveEvery == 0 &&
                !SaveSaying(m, *o->out, failure)) {
              failed = ExitOutputError;
              return false;
            }
            if (!exports.AfterStep(m, o->controls, failure)) {
              failed = ExitOutputError;
              return false;
            }
            if (o->settleBelow) settled = IsSettled(m, o->controls, *o->settleBelow);
            if (progress) progress->AfterStep(count);
            return !settled && count < o->steps && !interrupted;
          });
    if (!failed && report) report->Finish(m, o->controls);
  } catch (const FloatingPointFault& e) {
    failure << "step " << count << ": " << e.what() << FaultDetail(e, m, o->controls.formula, '.')
            << '\n';
    failed = ExitFault;
  } catch (const FileError& e) {
    failure << "orvendel-sim: " << e.what() << '\n';
    failed = ExitOutputError;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  progress.reset();  // its line ends before the others begin
  if (failed) {
    err << failure.str();
    return failed;
  }

  if (o->out && !SaveSaying(m, *o->out, err)) return ExitOutputError;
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
  if (interrupted) {
    err << "interrupted at step " << count;
    if (interrupted != SIGINT) err << " by " << (interrupted == SIGTERM ? "SIGTERM" : "SIGHUP");
    err << '\n';
    // As a shell reports a program that the signal ended.
    return 128 + interrupted;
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
