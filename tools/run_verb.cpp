// orvendel-sim run: a structure file run for a number of steps, as the window's Go would run it.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "model/file_error.h"
#include "model/listing.h"
#include "output_clash.h"
#include "refusals.h"
#include "report.h"
#include "run_exports.h"
#include "run_options.h"
#include "run_progress.h"
#include "run_signals.h"
#include "simulation/fault.h"
#include "simulation/fault_report.h"
#include "simulation/run_loop.h"
#include "simulation/run_step.h"
#include "simulation/thread_count.h"
#include "structure_io.h"
#include "verbs.h"

namespace {

// "1 step", "20 steps": "1 steps" was said of a run of one.
std::string StepsText(long long n) {
  return std::to_string(n) + (n == 1 ? " step" : " steps");
}

}  // namespace

int RunVerb(const Words& args, std::ostream& out, std::ostream& err) {
  std::string problem;
  const std::optional<RunOptions> o = ParseRunOptions(args, problem);
  if (!o) return Refuse(err, "run", problem);
  if (const std::string clash = OutputClash(o->file, OutputsOf(*o)); !clash.empty())
    return Refuse(err, "run", clash);

  Model m;
  if (!LoadSaying(o->file, m, err)) return ExitFileError;
  if (o->dt) m.Dt = *o->dt;
  // Every output is checked before any is opened, so that one refused does not leave another
  // emptied or written over; the film's folder first, since the others may go into it.
  RunExports exports(o->exports, o->every);
  if (!exports.Check(err)) return ExitOutputError;
  if (o->out && !CanSaveSaying(*o->out, err)) return ExitOutputError;
  if (o->report && !CanSaveSaying(*o->report, err)) return ExitOutputError;
  if (!exports.Start(m, o->controls, err)) return ExitOutputError;
  if (o->controls.Threads > MaxStepThreads)
    err << "orvendel-sim: --threads " << o->controls.Threads << " is more than " << MaxStepThreads
        << "; running on " << MaxStepThreads << '\n';

  int count = 0;
  // The automatic count follows the present taons, which the pair rule may thin out.
  int fewestThreads = StepThreadCount(m, o->controls), mostThreads = fewestThreads;
  // The accelerations a report's row or the settled check worked out are the next step's.
  AccelerationMemo known;
  std::optional<DiagnosticsReport> report;
  if (o->report) {
    try {
      report.emplace(*o->report, o->every);
      report->Add(m, o->controls, &known);
    } catch (const FileError& e) {
      err << "orvendel-sim: " << e.what() << '\n';
      return ExitOutputError;
    }
  }
  bool settled = o->settleBelow && IsSettled(m, o->controls, *o->settleBelow, &known);
  const InterruptEndsTheRun interruptible;
  const auto start = std::chrono::steady_clock::now();
  std::optional<Progress> progress;
  if (o->progress) progress.emplace(err, o->steps, *o->progress, start);
  // What ends the run early, said once the progress line has ended: on a terminal it would
  // otherwise go on at the end of that line.
  std::ostringstream failure;
  int failed = 0;
  // A fault or a failed write ends the run, said as the step it met it at.
  const auto endingOn = [&](auto&& work) {
    try {
      work();
    } catch (const FloatingPointFault& e) {
      failure << FaultLine(e, m, o->controls.formula, count, '.') << '\n';
      failed = ExitFault;
    } catch (const FileError& e) {
      failure << "orvendel-sim: " << e.what() << '\n';
      failed = ExitOutputError;
    }
  };
  endingOn([&] {
    if (o->steps > 0 && !settled)
      RunSteps(
          m, count, [&o] { return o->controls; },
          [&] {
            if (o->controls.Threads == 0) {
              const int threads = StepThreadCount(m, o->controls);
              fewestThreads = std::min(fewestThreads, threads);
              mostThreads = std::max(mostThreads, threads);
            }
            if (report) report->Add(m, o->controls, &known);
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
            if (o->settleBelow) settled = IsSettled(m, o->controls, *o->settleBelow, &known);
            if (progress) progress->AfterStep(count);
            return !settled && count < o->steps && !interruptible.Signal();
          },
          &known);
  });
  // A picture saved behind the run that failed did so at an earlier step than whatever else
  // ended the run: it ends it, as it would have there and then.
  if (std::ostringstream film; !exports.PicturesSaved(film)) {
    failure.str(film.str());
    failed = ExitOutputError;
  }
  endingOn([&] {
    if (!failed && report) report->Finish(m, o->controls);
    if (!failed && !exports.Finish(m, o->controls, failure)) failed = ExitOutputError;
  });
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
    err << "orvendel-sim: Cannot write the listing\n";
    return ExitOutputError;
  }
  if (o->time) {
    const double seconds = elapsed.count();
    err << StepsText(count) << " in " << seconds << " s: " << (seconds > 0 ? count / seconds : 0.0)
        << " steps/s on " << fewestThreads;
    if (mostThreads != fewestThreads) err << " to " << mostThreads;
    err << (mostThreads == 1 ? " thread\n" : " threads\n");
  }
  if (const int ending = interruptible.Signal()) {
    err << "interrupted at step " << count;
    if (ending != SIGINT) err << " by " << (ending == SIGTERM ? "SIGTERM" : "SIGHUP");
    err << '\n';
    // As a shell reports a program that the signal ended.
    return 128 + ending;
  }
  if (o->settleBelow) {
    if (!settled) {
      err << "did not settle within " << StepsText(o->steps) << '\n';
      return ExitNotSettled;
    }
    err << "settled at step " << count << '\n';
  }
  return 0;
}
