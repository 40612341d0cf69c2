// Cost of one run step under each law and thread count, against the literal step, the floor of
// its transcendental calls and a NumPy peer; the ratios are measured side by side in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "reference_step.h"
#include "simulation/acceleration_memo.h"
#include "simulation/diagnostics.h"
#include "simulation/run_loop.h"
#include "simulation/run_step.h"
#include "simulation/thread_count.h"
#include "simulation/worker_pool.h"
#include "structures.h"

namespace {

using Clock = std::chrono::steady_clock;

// P present taons of the test lattice; with Dt = 0 every step does the same work forever. Its
// B takes three values, so a third of the pairs need one factor for both directions; with
// distinctB no two taons share one.
Model Present(int p, bool distinctB = false) {
  Model m = Lattice(1.5L, 1, 1.5L, 0);
  for (int i = p + 1; i <= MaxTaons; ++i) m.DaoPresent[i] = false;
  for (int i = 1; distinctB && i <= MaxTaons; ++i) m.DaoB[i] *= 1 + 0.001L * i;
  return m;
}

const char* NameOf(Formula f) {
  return f == Formula::PE ? "PE" : f == Formula::E ? "E" : "PES";
}

// Threads 0 stands for the automatic count, which the label names.
RunControls Controls(Formula f, bool blockade, int threads) {
  return {f, blockade, false, threads};
}

// Threads 0 as the most that pay on idle cores for m, fixed: left to the tuner, a short
// benchmark timed its first probe of one thread and read some 40 % slower at "threads=13".
// BM_AutomaticCountInTurns times the tuner itself.
RunControls Fixed(const Model& m, RunControls c) {
  if (c.Threads == 0) c.Threads = TunedThreadBound(m, c);  // still 0 under ORVENDEL_THREADS
  return c;
}

// RunStep with no accelerations known.
void FastStep(Model& m, int& count, const RunControls& c) {
  RunStep(m, count, c);
}

template <class Step>
void MeasureStep(benchmark::State& state, Step step, bool blockade) {
  const auto formula = static_cast<Formula>(state.range(0));
  const int p = static_cast<int>(state.range(1));
  const int threads = state.range(2);
  Model m = Present(p);
  const RunControls controls = Fixed(m, Controls(formula, blockade, threads));
  int count = 0;
  for (auto _ : state) {
    step(m, count, controls);
    benchmark::DoNotOptimize(m.NewV[1]);
  }
  state.counters["pairs"] = p * (p - 1);
  state.counters["threads"] = StepThreadCount(m, controls);
  state.SetLabel(NameOf(formula));
}

void BM_Step(benchmark::State& state) {
  MeasureStep(state, FastStep, false);
}
void BM_StepWithBlockade(benchmark::State& state) {
  MeasureStep(state, FastStep, true);
}
void BM_ReferenceStep(benchmark::State& state) {
  MeasureStep(state, ReferenceStep, false);
}

// Seconds for `steps` steps of m under c.
double TimeSteps(Model& m, int& count, const RunControls& c, int steps) {
  const auto t0 = Clock::now();
  RunSteps(m, count, c, steps);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Steps on one thread and on `threads` threads, in alternating batches of equal time on one
// lattice of 48 (Blockade off): speedup is the split step rate over the one-thread rate,
// measured in the same moments.
void BM_Speedup(benchmark::State& state) {
  const auto formula = static_cast<Formula>(state.range(0));
  const RunControls one = Controls(formula, false, 1);
  Model m = Present(48);
  const RunControls split = Fixed(m, Controls(formula, false, static_cast<int>(state.range(1))));
  int count = 0;
  long aloneSteps = 0, sharedSteps = 0;
  double alone = 0, shared = 0;
  // Steps until `time` has passed: how many, and in how many seconds.
  const auto stepsFor = [&](const RunControls& c, std::chrono::milliseconds time) {
    const auto t0 = Clock::now();
    int steps = 0;
    RunSteps(
        m, count, [&] { return c; }, [&] { return ++steps, Clock::now() - t0 < time; });
    return std::pair{steps, std::chrono::duration<double>(Clock::now() - t0).count()};
  };
  // The workers fall asleep during the one-thread batch, and a virtual machine gives them their
  // cores back slowly and cold, over tens of milliseconds: after 5 ms of split steps the next
  // 25 ms still ran about a tenth below a long run's rate at 4 threads. So the split batch
  // starts after 50 ms of split steps, as a long run keeps them awake.
  constexpr std::chrono::milliseconds Batch(200), WakeUp(50);
  for (auto _ : state) {
    const auto [n1, t1] = stepsFor(one, Batch);
    stepsFor(split, WakeUp);
    const auto [n, t] = stepsFor(split, Batch);
    aloneSteps += n1;
    alone += t1;
    sharedSteps += n;
    shared += t;
    state.SetIterationTime(t / n);
  }
  state.counters["speedup"] = (sharedSteps / shared) / (aloneSteps / alone);
  state.counters["threads"] = StepThreadCount(m, split);
  state.SetLabel(NameOf(formula));
}

// One logl and two expl per ordered pair: what PE cannot do without when each direction of a
// pair is computed apart.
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

// The floor that the pair symmetry allows, with the arguments the step gives on the lattice
// of 48, each expl waiting only for the ln it needs: per unordered pair one logl (ln r) and
// three expl (r^−2, and r^(B/r) for each direction) for PE; for PES also, per ordered pair, two
// logl (ln u, ln w) and four expl (u^20, u^18, w^−1, u^H).
struct FloorArguments {
  Formula formula;
  std::vector<long double> r, quotient;  // B / r, both directions of each pair
  std::vector<long double> u, w, H;      // per ordered pair
};

FloorArguments FloorOf(Formula f, const Model& m) {
  FloorArguments a{f, {}, {}, {}, {}, {}};
  for (int i = 1; i <= MaxTaons; ++i)
    for (int j = i + 1; j <= MaxTaons; ++j) {
      const long double dx = m.DaoX[i] - m.DaoX[j], dy = m.DaoY[i] - m.DaoY[j],
                        dz = m.DaoZ[i] - m.DaoZ[j];
      const long double r = sqrtl(dx * dx + dy * dy + dz * dz);
      a.r.push_back(r);
      for (int source : {j, i}) {
        const long double B = m.DaoB[source];
        a.quotient.push_back(B / r);
        const long double u = 1.029L / B * r, w = 0.1029L / B * r;
        a.u.push_back(u);
        a.w.push_back(w);
        a.H.push_back((2.5L - expl(20 * logl(u))) * expl(-logl(w)));
      }
    }
  return a;
}

// The calls of pairs first to last − 1; all of them by default. In rows of pairs, as the step
// makes them, each call's argument written to memory a round before the call, so that no call
// waits for the store of its argument (libm reads it back in two halves).
__attribute__((noinline)) long double CallFloor(const FloorArguments& a, std::size_t first = 0,
                                                std::size_t last = SIZE_MAX) {
  constexpr std::size_t Row = MaxTaons - 1;
  const bool pes = a.formula == Formula::PES;
  long double exponent[Row][3], perDirection[Row][2][4];
  long double sum = 0;
  last = std::min(last, a.r.size());
  for (std::size_t k0 = first; k0 < last; k0 += Row) {
    const std::size_t n = std::min(Row, last - k0);
    for (std::size_t k = 0; k < n; ++k) {
      const long double lnR = logl(a.r[k0 + k]);
      exponent[k][0] = -2 * lnR;
      exponent[k][1] = a.quotient[2 * (k0 + k)] * lnR;
      exponent[k][2] = a.quotient[2 * (k0 + k) + 1] * lnR;
      for (std::size_t d = 0; pes && d < 2; ++d) {
        const std::size_t o = 2 * (k0 + k) + d;
        const long double lnU = logl(a.u[o]), lnW = logl(a.w[o]);
        long double* e = perDirection[k][d];
        e[0] = 20 * lnU;
        e[1] = 18 * lnU;
        e[2] = -lnW;
        e[3] = a.H[o] * lnU;
      }
    }
    for (std::size_t k = 0; k < n; ++k) {
      sum += expl(exponent[k][0]) + expl(exponent[k][1]) + expl(exponent[k][2]);
      for (std::size_t d = 0; pes && d < 2; ++d) {
        const long double* e = perDirection[k][d];
        sum += expl(e[0]) + expl(e[1]) + expl(e[2]) + expl(e[3]);
      }
    }
  }
  return sum;
}

void BM_PairFloor(benchmark::State& state) {
  const auto formula = static_cast<Formula>(state.range(0));
  const FloorArguments arguments = FloorOf(formula, Present(48));
  for (auto _ : state) benchmark::DoNotOptimize(CallFloor(arguments));
  state.SetLabel(NameOf(formula));
}

// One step on one thread beside the pair floor of its law, alternately: vs_floor is their
// ratio.
void BM_StepOverFloor(benchmark::State& state) {
  const auto formula = static_cast<Formula>(state.range(0));
  Model m = Present(48, state.range(1) != 0);
  const FloorArguments arguments = FloorOf(formula, m);
  const RunControls one = Controls(formula, false, 1);
  int count = 0;
  double step = 0, floor = 0;
  for (auto _ : state) {
    step += TimeSteps(m, count, one, 1);
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(CallFloor(arguments));
    const double t = std::chrono::duration<double>(Clock::now() - t0).count();
    floor += t;
    state.SetIterationTime(t);
  }
  state.counters["vs_floor"] = step / floor;
  state.SetLabel(NameOf(formula));
}

// What this machine gives threads that share nothing: each of the pool's threads makes the
// pair floor's calls over and over until a deadline, beside one thread alone for as long, in
// alternating batches; speedup is the calls made by all over the calls made by one. On a shared
// or virtual machine the cores' speeds differ from moment to moment; this is the ceiling of
// BM_Speedup's ratio in the same run.
struct CeilingWork {
  const FloorArguments* arguments;
  Clock::time_point deadline;
  struct alignas(64) Count {
    long rounds = 0;
    long double sum = 0;
  } counts[WorkerPool::MaxParts];
};

void CallFloorUntilDeadline(void* context, int part) {
  auto* work = static_cast<CeilingWork*>(context);
  CeilingWork::Count& count = work->counts[part];
  while (Clock::now() < work->deadline) {
    count.sum += CallFloor(*work->arguments);
    ++count.rounds;
  }
}

void BM_MachineSpeedup(benchmark::State& state) {
  const auto formula = static_cast<Formula>(state.range(0));
  const Model m = Present(48);
  const FloorArguments arguments = FloorOf(formula, m);
  const int threads = state.range(1) > 0
                          ? static_cast<int>(state.range(1))
                          : StepThreadCount(m, Fixed(m, Controls(formula, false, 0)));
  WorkerPool& pool = WorkerPool::Shared();
  constexpr auto Batch = std::chrono::milliseconds(10);
  long alone = 0, shared = 0;
  for (auto _ : state) {
    CeilingWork one{&arguments, Clock::now() + Batch, {}};
    CallFloorUntilDeadline(&one, 0);
    alone += one.counts[0].rounds;
    CeilingWork all{&arguments, Clock::now() + Batch, {}};
    pool.Run(threads, CallFloorUntilDeadline, &all, threads <= UsableCores());
    for (int p = 0; p < threads; ++p) shared += all.counts[p].rounds;
    benchmark::DoNotOptimize(one.counts[0].sum + all.counts[0].sum);
  }
  state.counters["speedup"] = static_cast<double>(shared) / static_cast<double>(alone);
  state.counters["threads"] = threads;
  state.SetLabel(NameOf(formula));
}

// The "PE-Gravons" step of bench/numpy_peer.py, in double precision on one core, timed by the
// script on the same lattice; beside it our step on the automatic count (threads 0) or on one.
double NumPyMicroseconds(const Model& m) {
  const std::string taons = "/tmp/orvendel-numpy-peer.txt";
  FILE* f = std::fopen(taons.c_str(), "w");
  if (!f) return 0;
  for (int i = 1; i <= MaxTaons; ++i)
    if (m.DaoPresent[i])
      std::fprintf(f, "%.17Lg %.17Lg %.17Lg %.17Lg %.17Lg %.17Lg %.17Lg %.17Lg\n", m.DaoX[i],
                   m.DaoY[i], m.DaoZ[i], m.DaoV[i], m.DaoU[i], m.DaoW[i], m.DaoA[i], m.DaoB[i]);
  std::fclose(f);
  const std::string command = "OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 " ORVENDEL_PYTHON " " +
                              std::string(ORVENDEL_NUMPY_PEER) + " " + taons + " 2000 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  double microseconds = 0;
  if (!out || std::fscanf(out, "%lf", &microseconds) != 1) microseconds = 0;
  if (out) pclose(out);
  std::remove(taons.c_str());
  return microseconds;
}

void BM_VersusNumPy(benchmark::State& state) {
  Model m = Present(48);
  const double numpy = NumPyMicroseconds(m);
  if (numpy <= 0) {
    state.SkipWithError("no NumPy peer (python3 with numpy)");
    return;
  }
  const RunControls c = Fixed(m, Controls(Formula::PE, false, static_cast<int>(state.range(0))));
  int count = 0;
  const auto t0 = Clock::now();
  for (auto _ : state) RunStep(m, count, c);
  const double ours =
      std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / state.iterations();
  state.counters["numpy_us"] = numpy;
  state.counters["vs_numpy"] = numpy / ours;
  state.counters["threads"] = StepThreadCount(m, c);
}

constexpr int PE = static_cast<int>(Formula::PE);
constexpr int E = static_cast<int>(Formula::E);
constexpr int PES = static_cast<int>(Formula::PES);

}  // namespace

// The automatic count (ThreadTuner) beside the most that pay on idle cores and beside one
// thread, in turns of a quarter second each in one process, on 48 taons with Blockade as the
// window runs them: vs_most and vs_one are the automatic count's steps a second over theirs.
// Idle cores keep vs_most near 1; on a busy machine, where the most that pay wait for the
// threads the system holds back, it rises above 1 while vs_one stays near 1.
void BM_AutomaticCountInTurns(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto formula = static_cast<Formula>(state.range(0));
  const RunControls automatic = Controls(formula, true, 0);
  Model m = Present(48);
  const RunControls most = Controls(formula, true, TunedThreadBound(m, automatic));
  const RunControls one = Controls(formula, true, 1);
  Clock::duration spent[3]{};
  long steps[3]{};
  int count = 0;
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {
      const RunControls& c = k == 0 ? automatic : k == 1 ? most : one;
      const auto start = Clock::now();
      for (; Clock::now() - start < std::chrono::milliseconds(250); ++steps[k])
        RunStep(m, count, c);
      spent[k] += Clock::now() - start;
    }
  }
  const auto rate = [&](int k) {
    return steps[k] / std::chrono::duration<double>(spent[k]).count();
  };
  state.counters["vs_most"] = rate(0) / rate(1);
  state.counters["vs_one"] = rate(0) / rate(2);
  state.counters["automatic_steps_per_s"] = rate(0);
  state.counters["most"] = most.Threads;
  state.counters["threads"] = StepThreadCount(m, automatic);
  state.SetLabel(NameOf(formula));
}

BENCHMARK(BM_Step)
    ->ArgsProduct({{PE, E, PES}, {4, 8, 16, 32, 48}, {1, 2, 4, 8, 0}})
    ->ArgNames({"formula", "P", "threads"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutomaticCountInTurns)
    ->ArgsProduct({{PE, PES}})
    ->ArgNames({"formula"})
    ->Iterations(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepWithBlockade)
    ->ArgsProduct({{PE}, {48}, {1, 0}})
    ->ArgNames({"formula", "P", "threads"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceStep)
    ->ArgsProduct({{PE, E, PES}, {48}, {1}})
    ->ArgNames({"formula", "P", "threads"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Speedup)
    ->ArgsProduct({{PE, PES}, {2, 4, 0}})
    ->ArgNames({"formula", "threads"})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMicrosecond);
// A run that stops once settled checks the state after every step; the check's accelerations
// are the next step's, so with them kept the checked run costs about one sweep a step, not two.
// "cost" is a checked step's time over a bare one's, "unkept" the same without the memo.
void BM_SettledCheckCost(benchmark::State& state) {
  const auto formula = static_cast<Formula>(state.range(0));
  const RunControls c = Controls(formula, state.range(1) != 0, 1);
  Model m = Present(48);
  m.Dt = 0.001L;  // a moving state: every check sees the state the step before left
  int count = 0;
  AccelerationMemo memo;
  const auto timed = [&](auto step) {
    const auto t0 = Clock::now();
    for (int k = 0; k < 200; ++k) step();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  };
  double bare = 0, checked = 0, unkept = 0;
  for (auto _ : state) {
    bare += timed([&] { RunStep(m, count, c); });
    checked += timed([&] {
      benchmark::DoNotOptimize(UnrestOf(m, c.formula, c.Blockade, c.Threads, &memo));
      RunStep(m, count, c, &memo);
    });
    unkept += timed([&] {
      benchmark::DoNotOptimize(UnrestOf(m, c.formula, c.Blockade, c.Threads));
      RunStep(m, count, c);
    });
  }
  state.counters["cost"] = checked / bare;
  state.counters["unkept"] = unkept / bare;
  state.SetLabel(std::string(NameOf(formula)) + (c.Blockade ? " blockade" : ""));
}
BENCHMARK(BM_SettledCheckCost)
    ->ArgsProduct({{PE, PES}, {0, 1}})
    ->ArgNames({"formula", "blockade"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
// A report's row every step (run --report with --every 1): the row's diagnostics take their
// accelerations and potential from the step's own sweep, each pair's calls made once, and the
// step takes the row's accelerations. "row" is a row's time over a bare step's, "reported" a
// step with its row over a bare step.
void BM_ReportRowCost(benchmark::State& state) {
  const auto formula = static_cast<Formula>(state.range(0));
  const RunControls c = Controls(formula, false, static_cast<int>(state.range(1)));
  Model m = Present(48, state.range(2) != 0);
  m.Dt = 0.001L;  // a moving state: every row sees the state the step before left
  int count = 0;
  AccelerationMemo memo;
  const auto timed = [&](auto work) {
    const auto t0 = Clock::now();
    for (int k = 0; k < 200; ++k) work();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  };
  double bare = 0, row = 0, reported = 0;
  for (auto _ : state) {
    bare += timed([&] { RunStep(m, count, c); });
    row += timed([&] { benchmark::DoNotOptimize(Diagnose(m, c.formula, false, c.Threads)); });
    reported += timed([&] {
      benchmark::DoNotOptimize(Diagnose(m, c.formula, false, c.Threads, &memo));
      RunStep(m, count, c, &memo);
    });
  }
  state.counters["row"] = row / bare;
  state.counters["reported"] = reported / bare;
  state.counters["threads"] = StepThreadCount(m, c);
  state.SetLabel(std::string(NameOf(formula)) + (state.range(2) != 0 ? " distinct B" : ""));
}
BENCHMARK(BM_ReportRowCost)
    ->ArgsProduct({{PE, E, PES}, {1, 4}, {0, 1}})
    ->ArgNames({"formula", "threads", "distinctB"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MachineSpeedup)
    ->ArgsProduct({{PE, PES}, {2, 4, 0}})
    ->ArgNames({"formula", "threads"})
    ->Iterations(25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Arg(48)->ArgName("P")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairFloor)
    ->ArgsProduct({{PE, PES}})
    ->ArgNames({"formula"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepOverFloor)
    ->ArgsProduct({{PE, PES}, {0, 1}})
    ->ArgNames({"formula", "distinctB"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VersusNumPy)
    ->ArgsProduct({{1, 0}})
    ->ArgNames({"threads"})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
