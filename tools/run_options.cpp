// The command line of orvendel-sim run, and the files it names.
#include "run_options.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "model/real_text.h"
#include "number_words.h"
#include "refusals.h"
#include "simulation/thread_count.h"
#include "simulation/trajectory.h"

namespace {

std::optional<int> StepCount(const std::string& text) {
  const auto n = WholeOf(text);
  if (!n || *n < 0) return std::nullopt;
  return n;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

// The law by its short name ("PE") or by its name in the window ("PE-Gravons"), in any case.
std::optional<Formula> FormulaNamed(const std::string& name) {
  for (const Formula f : {Formula::PE, Formula::E, Formula::PES}) {
    const std::string_view full = FormulaName(f);
    if (SameIgnoringCase(name, full) || SameIgnoringCase(name, full.substr(0, full.find('-'))))
      return f;
  }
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

}  // namespace

std::optional<RunOptions> ParseRunOptions(const Words& args, std::string& problem) {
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
    // A count of steps of 1 or more, 0 meaning not given yet; false once refused.
    const auto everySoMany = [&](int& field) {
      const std::string* given = ValueOf(args, k, field != 0, problem);
      if (!given) return true;
      const auto n = StepCount(*given);
      if (!n || *n == 0) {
        refuse(BadValue(a, *given, "a whole number from 1 to 2147483647"));
        return false;
      }
      field = *n;
      return true;
    };
    const std::string* v = nullptr;
    if (!args.IsOption(k)) {
      if (haveFile) return refuse(Unexpected(a, true));
      o.file = a;
      haveFile = true;
    } else if (o.exports.Take(args, k, problem)) {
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
        if (!f) return refuse(BadValue(a, *v, "PE, E, PES, PE-Gravons, E-Gravons or PES-Gravons"));
        o.controls.formula = *f;
        haveFormula = true;
      }
    } else if (a == "--dt") {
      if ((v = ValueOf(args, k, o.dt.has_value(), problem)) && !(o.dt = RealOf(*v)))
        return refuse(BadValue(a, *v, RealWanted(*v)));
    } else if (a == "--threads") {
      if ((v = ValueOf(args, k, o.controls.Threads != 0, problem))) {
        const auto n = ParseThreadCount(*v);
        if (!n) return refuse(BadValue(a, *v, ThreadCountWanted));
        o.controls.Threads = *n;
      }
    } else if (a == "--out") {
      if ((v = ValueOf(args, k, o.out.has_value(), problem))) o.out = *v;
    } else if (a == "--save-every") {
      if (!everySoMany(o.saveEvery)) return std::nullopt;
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
      if (!everySoMany(o.every)) return std::nullopt;
    } else if (a == "--until-settled") {
      if ((v = ValueOf(args, k, o.settleBelow.has_value(), problem))) {
        // 1e-5000, read as 0, and inf or 1e5000, which no real holds, were said to be no number
        // above 0.
        o.settleBelow = RealOf(*v);
        if (const std::string tiny = TooSmallProblem(a, *v); !tiny.empty()) return refuse(tiny);
        if (!o.settleBelow || !(*o.settleBelow > 0)) {
          const auto stored = StoredRealOf(*v);
          const bool huge =
              RealWanted(*v) != "a number" || (stored && std::isinf(*stored) && *stored > 0);
          return refuse(BadValue(a, *v,
                                 huge ? "a number above 0 and at most " + LargestReal()
                                      : std::string("a number above 0")));
        }
      }
    } else if (a == "--progress") {
      if ((v = ValueOf(args, k, o.progress.has_value(), problem))) {
        o.progress = RealOf(*v);
        if (const std::string tiny = TooSmallProblem(a, *v); !tiny.empty()) return refuse(tiny);
        if (!o.progress || !(*o.progress > 0) || !(*o.progress < 1e6L))
          return refuse(BadValue(a, *v, "a number of seconds above 0 and below 1000000"));
      }
    } else {
      return refuse(Unexpected(a));
    }
    if (!problem.empty()) return std::nullopt;
  }
  if (!haveFile) return refuse("run needs a structure file");
  if (o.steps < 0) return refuse("run needs --steps N");
  if (o.saveEvery != 0 && !o.out) return refuse("--save-every needs --out OUT.gwo");
  if (const std::string conflict = o.exports.Conflict(); !conflict.empty()) return refuse(conflict);
  // Alone it chose nothing, and a user who took it for a listing every K steps was told nothing.
  if (o.every != 0 && !o.report && !o.exports.trajectory && !o.exports.frames)
    return refuse(
        "--every K chooses the steps of --report, --trajectory and --frames; none is given");
  // Standard output is the listing's; a "-" meant for it would have written a file named "-".
  // An empty word was tried as a file and said "Cannot create file """, status 1, as if the
  // disk had refused it.
  for (const RunOutput& output : OutputsOf(o)) {
    if (output.standardOutput) continue;
    if (output.name == "-") return refuse(DashOutput(output.option, output.film));
    if (output.name.empty()) return refuse(EmptyName(output.option, output.film));
    if (!output.film && output.name.back() == '/')
      return refuse(FolderNotFile(output.option, output.name));
  }
  if (o.every == 0) o.every = 1;
  return o;
}

std::vector<RunOutput> OutputsOf(const RunOptions& o) {
  std::vector<RunOutput> outputs;
  if (o.out) outputs.push_back({"--out", *o.out, false, true});
  if (o.report) outputs.push_back({"--report", *o.report});
  if (o.exports.trajectory) outputs.push_back({"--trajectory", *o.exports.trajectory});
  if (o.exports.frames) outputs.push_back({"--frames", *o.exports.frames, false, false, true});
  outputs.push_back({"the listing on standard output", "", true});
  return outputs;
}
