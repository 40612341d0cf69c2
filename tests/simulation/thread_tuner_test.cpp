#include "simulation/thread_tuner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "model/model.h"
#include "simulation/acceleration_memo.h"
#include "simulation/diagnostics.h"
#include "simulation/run_step.h"
#include "simulation/thread_count.h"
#include "structures.h"

namespace {

// What a step takes on so many threads, on some machine at the moment.
using Cost = std::function<double(int threads)>;

// Makes `steps` steps of a structure that pays for `most` threads; returns the count the last
// step ran on, and in *share how many of the steps ran on `watched`.
int RunSteps(ThreadTuner& tuner, int most, const Cost& cost, int steps, int watched = 0,
             int* share = nullptr) {
  int threads = 0;
  for (int k = 0; k < steps; ++k) {
    threads = tuner.Count(most);
    if (share && threads == watched) ++*share;
    tuner.Took(most, threads, cost(threads));
  }
  return threads;
}

// Idle cores: a step's pairs shared out, plus a little for handing them out.
double Idle(int threads) {
  return 900e-6 / threads + 5e-6 * threads;
}
// A busy machine: each thread more waits for another one that the system holds back.
double Busy(int threads) {
  return 900e-6 + 250e-6 * (threads - 1);
}
// Some cores free: four is fastest.
double FourFree(int threads) {
  return threads <= 4 ? 900e-6 / threads : 225e-6 + 150e-6 * (threads - 4);
}

// Half the cores free at times: seven threads wait as long as thirteen for those held back,
// and fewer run faster.
double Plateau(int threads) {
  return threads >= 7 ? 2000e-6 : threads == 4 ? 600e-6 : threads == 2 ? 700e-6 : 1000e-6;
}

// Four fastest, and the counts beside it no faster than those at either end: from neither end
// does a neighbour lead there.
double FourBetweenPlateaus(int threads) {
  return threads == 4 ? 400e-6 : threads <= 2 ? 1000e-6 : 900e-6;
}

struct Machine {
  const char* name;
  Cost cost;
  int settles;
};

class TunerOn : public testing::TestWithParam<Machine> {};

TEST_P(TunerOn, SettlesOnTheFastestCountAndStaysMostlyThere) {
  const Machine& machine = GetParam();
  ThreadTuner tuner;
  EXPECT_EQ(tuner.Count(13), 13);  // what pays on idle cores, until steps are timed
  EXPECT_EQ(RunSteps(tuner, 13, machine.cost, 8000), machine.settles);
  // Later probes of the neighbours cost some steps on them, not the choice.
  int onIt = 0;
  EXPECT_EQ(RunSteps(tuner, 13, machine.cost, 20000, machine.settles, &onIt), machine.settles);
  EXPECT_GT(onIt, 20000 * 0.8);
}

INSTANTIATE_TEST_SUITE_P(Machines, TunerOn,
                         testing::Values(Machine{"Idle", Idle, 13}, Machine{"Busy", Busy, 1},
                                         Machine{"FourFree", FourFree, 4},
                                         Machine{"Plateau", Plateau, 4},
                                         Machine{"FourBetweenPlateaus", FourBetweenPlateaus, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each probe of a slower count costs its steps: on idle cores, hours into a run, the probes that
// keep the choice are rarer than at its start.
TEST(ThreadTuner, OnIdleCoresProbesCostLittleOfALongRun) {
  ThreadTuner tuner;
  RunSteps(tuner, 13, Idle, 300000);
  double probing = 0, all = 0;
  for (int k = 0; k < 1000000; ++k) {
    const int threads = tuner.Count(13);
    const double seconds = Idle(threads);
    if (threads != 13) probing += seconds;
    all += seconds;
    tuner.Took(13, threads, seconds);
  }
  EXPECT_LT(probing / all, 0.025);
}

TEST(ThreadTuner, FollowsTheMachineAsItsLoadChanges) {
  ThreadTuner tuner;
  EXPECT_EQ(RunSteps(tuner, 13, Idle, 3000), 13);
  EXPECT_EQ(RunSteps(tuner, 13, Busy, 20000), 1);
  EXPECT_EQ(RunSteps(tuner, 13, Idle, 40000), 13);
}

TEST(ThreadTuner, StartsAgainWhenTheMostThatPayChanges) {
  ThreadTuner tuner;
  EXPECT_EQ(RunSteps(tuner, 13, Busy, 3000), 1);
  // Another law, or taons the pair rule removed: the old timings say nothing of these.
  EXPECT_EQ(tuner.Count(6), 6);
  EXPECT_EQ(RunSteps(tuner, 6, Idle, 3000), 6);
}

TEST(ThreadTuner, OneThatPaysStaysOne) {
  ThreadTuner tuner;
  EXPECT_EQ(RunSteps(tuner, 1, Busy, 100), 1);
}

// Timings of steps that ran on some other count, as the one asked for, tell it nothing.
TEST(ThreadTuner, TakesOnlyTheStepsOnTheCountItGave) {
  ThreadTuner tuner;
  for (int k = 0; k < 5000; ++k) {
    tuner.Count(13);
    tuner.Took(13, 3, 1.0);
  }
  EXPECT_EQ(tuner.Count(13), 13);
}

TEST(ThreadTuner, TheStepsCountIsTheTunersUnlessOneIsAskedFor) {
  Model m = Lattice(1.5L, 1, 1.5L, 0.01L);
  const RunControls automatic{Formula::PES};
  const int most = TunedThreadBound(m, automatic);
  if (most < 2) GTEST_SKIP() << "one core: no count to choose";
  EXPECT_EQ(StepThreadCount(m, automatic), most);
  RunSteps(ThreadTuner::OfThisThread(), most, Busy, 3000);
  EXPECT_EQ(StepThreadCount(m, automatic), 1);
  EXPECT_EQ(TunedThreadBound(m, {Formula::PES, true, false, 5}), 0);
  EXPECT_EQ(StepThreadCount(m, {Formula::PES, true, false, 5}), 5);
}

// Stop When Settled works out every next step's accelerations, and the step takes them from the
// memo: those steps were never timed, and the count stayed the most that pay on idle cores.
TEST(ThreadTuner, StepsThatTakeTheSettledChecksAccelerationsAreTimedToo) {
  const RunControls automatic{Formula::PE};
  const int most = TunedThreadBound(SoakLattice(), automatic);
  if (most < 2) GTEST_SKIP() << "one core: no count to choose";
  bool probed = false;
  // A thread of its own: a tuner that no other test has timed.
  std::thread([&] {
    Model m = SoakLattice();
    AccelerationMemo memo;
    int count = 0;
    UnrestOf(m, automatic.formula, automatic.Blockade, 0, &memo);
    const auto start = std::chrono::steady_clock::now();
    while (!probed && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
      RunStep(m, count, automatic, &memo);
      UnrestOf(m, automatic.formula, automatic.Blockade, 0, &memo);
      probed = StepThreadCount(m, automatic) != most;
    }
  }).join();
  EXPECT_TRUE(probed) << "no other count than " << most << " tried in 5 s";
}

}  // namespace
