// Cost of one run step under each law, against the literal step and the floor of its
// transcendental calls.
#include <benchmark/benchmark.h>

#include <cmath>

#include "reference_step.h"
#include "simulation/run_step.h"
#include "test_structures.h"

namespace {

// P present taons of the test lattice; with Dt = 0 every step does the same work forever.
Model Present(int p) {
  Model m = Lattice(1.5L, 1, 1.5L, 0);
  for (int i = p + 1; i <= MaxTaons; ++i) m.DaoPresent[i] = false;
  return m;
}

template <class Step>
void RunSteps(benchmark::State& state, Step step, bool blockade) {
  const auto formula = static_cast<Formula>(state.range(0));
  const int p = static_cast<int>(state.range(1));
  Model m = Present(p);
  const RunControls controls{formula, blockade, false};
  int count = 0;
  for (auto _ : state) {
    step(m, count, controls);
    benchmark::DoNotOptimize(m.NewV[1]);
  }
  state.counters["pairs"] = p * (p - 1);
  state.SetLabel(formula == Formula::PE ? "PE" : formula == Formula::E ? "E" : "PES");
}

void BM_Step(benchmark::State& state) { RunSteps(state, RunStep, false); }
void BM_StepWithBlockade(benchmark::State& state) { RunSteps(state, RunStep, true); }
void BM_ReferenceStep(benchmark::State& state) { RunSteps(state, ReferenceStep, false); }

// One logl and two expl per ordered pair: what PE cannot do without.
void BM_Floor(benchmark::State& state) {
  const int p = static_cast<int>(state.range(0));
  const Model m = Present(p);
  long double r[MaxTaons * MaxTaons], b[MaxTaons * MaxTaons];
  int pairs = 0;
  for (int i = 1; i <= p; ++i)
    for (int j = 1; j <= p; ++j) {
      if (i == j) continue;
      const long double dx = m.DaoX[i] - m.DaoX[j], dy = m.DaoY[i] - m.DaoY[j],
                        dz = m.DaoZ[i] - m.DaoZ[j];
      r[pairs] = sqrtl(dx * dx + dy * dy + dz * dz);
      b[pairs++] = m.DaoB[j];
    }
  for (auto _ : state) {
    long double sum = 0;
    for (int k = 0; k < pairs; ++k) {
      const long double lnR = logl(r[k]);
      sum += expl(-2 * lnR) + expl(b[k] / r[k] * lnR);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["pairs"] = pairs;
}

constexpr int PE = static_cast<int>(Formula::PE);
constexpr int E = static_cast<int>(Formula::E);
constexpr int PES = static_cast<int>(Formula::PES);

}  // namespace

BENCHMARK(BM_Step)
    ->ArgsProduct({{PE, E, PES}, {4, 8, 16, 32, 48}})
    ->ArgNames({"formula", "P"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepWithBlockade)
    ->Args({PE, 48})
    ->ArgNames({"formula", "P"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceStep)
    ->ArgsProduct({{PE, E, PES}, {48}})
    ->ArgNames({"formula", "P"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor)->Arg(48)->ArgName("P")->Unit(benchmark::kMicrosecond);
