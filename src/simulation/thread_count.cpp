// How many threads a run step uses.
#include "simulation/thread_count.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "model/real_text.h"
#include "simulation/thread_tuner.h"

namespace {

// What a pair costs on one thread, measured, and the share of a step below which a thread
// costs more to hand out and join than it saves.
constexpr double PairNanoseconds[] = {/* PE */ 190, /* E */ 180, /* PES */ 790};
constexpr double ShareNanoseconds = 5600;

}  // namespace

int UsableCores() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
    const int allowed = CPU_COUNT(&mask);
    cores = cores > 0 ? std::min(cores, allowed) : allowed;
  }
  return std::max(cores, 1);
}

std::optional<int> ParseThreadCount(std::string_view text) {
  // "+4" as orvendel-sim takes every whole number: the variable refused what --threads took.
  const auto n = ParseTypedWholeNumber(text);
  if (!n || *n < 1) return std::nullopt;
  return n;
}

int ThreadsThatPay(int presentTaons, Formula f, int cores) {
  const double pairs = presentTaons * (presentTaons - 1) / 2.0;
  const int paying =
      static_cast<int>(pairs * PairNanoseconds[static_cast<int>(f)] / ShareNanoseconds);
  return std::clamp(paying, 1, std::clamp(cores, 1, MaxStepThreads));
}

namespace {

// ORVENDEL_THREADS, read once.
const std::optional<int>& AskedCount() {
  static const std::optional<int> asked = [] {
    const char* value = std::getenv("ORVENDEL_THREADS");
    // Set but empty, as "ORVENDEL_THREADS= orvendel" or an unset shell variable passed on leaves
    // it: nothing asked for, nothing to warn about.
    if (!value || !*value) return std::optional<int>();
    const auto n = ParseThreadCount(value);
    // Said once, where a person who set it looks: a typo would otherwise pass unnoticed.
    if (!n)
      std::fprintf(stderr,
                   "ORVENDEL_THREADS: '%s' is not %s; the thread count is chosen automatically\n",
                   value, ThreadCountWanted);
    else if (*n > MaxStepThreads)
      std::fprintf(stderr, "ORVENDEL_THREADS: %d is more than %d; the steps run on %d\n", *n,
                   MaxStepThreads, MaxStepThreads);
    return n;
  }();
  return asked;
}

int PresentTaons(const Model& m) {
  const auto first = m.DaoPresent.begin() + 1;
  return static_cast<int>(std::count(first, first + Model::TaonCount, true));
}

}  // namespace

int AutomaticThreadCount(int presentTaons, Formula f) {
  static const int cores = UsableCores();
  if (const auto& asked = AskedCount()) return std::min(*asked, MaxStepThreads);
  return ThreadsThatPay(presentTaons, f, cores);
}

int TunedThreadBound(const Model& m, const RunControls& controls) {
  if (controls.Threads > 0 || AskedCount()) return 0;
  return AutomaticThreadCount(PresentTaons(m), controls.formula);
}

StepThreads ChooseStepThreads(const Model& m, const RunControls& controls) {
  if (controls.Threads > 0) return {std::min(controls.Threads, MaxStepThreads), 0};
  const int most = AutomaticThreadCount(PresentTaons(m), controls.formula);
  if (AskedCount()) return {most, 0};
  return {ThreadTuner::OfThisThread().Count(most), most};
}

int StepThreadCount(const Model& m, const RunControls& controls) {
  return ChooseStepThreads(m, controls).threads;
}
