/*
 * Checks how the thread count of a step is settled, from text, from the work and the cores, or
 * from the run's controls. The cases for text and for paying threads pass in all their inputs,
 * core count included, so they give the same result on any machine. The last two tests ask the
 * real machine, so they compare against bounds or another call's answer instead of fixed numbers.
 */
#include "simulation/thread_count.h"

#include <gtest/gtest.h>

#include <thread>

#include "simulation/run_step.h"
#include "structures.h"

namespace {

// "+3" as the tool's other whole numbers: ORVENDEL_THREADS=+3 was refused while --threads +3
// was taken.
TEST(ThreadCount, ParsesAPositiveCountAndNothingElse) {
  EXPECT_EQ(ParseThreadCount("1"), 1);
  EXPECT_EQ(ParseThreadCount("12"), 12);
  EXPECT_EQ(ParseThreadCount("+3"), 3);
  // The last text has only digits but exceeds a 32-bit int: it must give no count, not a wrapped
  // or clamped one.
  for (const char* bad :
       {"", "0", "-2", "+0", "++3", "+-3", "+", "3+", "3x", " 3", "1.5", "99999999999"})
    EXPECT_EQ(ParseThreadCount(bad), std::nullopt) << '"' << bad << '"';
}

struct PayCase {
  int present;
  Formula formula;
  int cores;
  // Both ends are inclusive: 2 and 4 accept 2, 3 or 4 threads, while equal ends demand one exact
  // count.
  int atLeast, atMost;
};

class ThreadsThatPayFor : public testing::TestWithParam<PayCase> {};

TEST_P(ThreadsThatPayFor, ThisManyTaonsOnThisManyCores) {
  const PayCase& c = GetParam();
  const int threads = ThreadsThatPay(c.present, c.formula, c.cores);
  EXPECT_GE(threads, c.atLeast);
  EXPECT_LE(threads, c.atMost);
}

// A few taons stay on one thread; many fill the cores, and no more; the costlier law pays for
// threads sooner.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThreadsThatPayFor,
    testing::Values(PayCase{0, Formula::PE, 16, 1, 1}, PayCase{1, Formula::PES, 16, 1, 1},
                    PayCase{4, Formula::PE, 16, 1, 1}, PayCase{4, Formula::E, 16, 1, 1},
                    PayCase{4, Formula::PES, 16, 1, 1}, PayCase{8, Formula::PE, 16, 1, 1},
                    PayCase{8, Formula::PES, 16, 2, 4}, PayCase{16, Formula::PE, 16, 2, 6},
                    PayCase{48, Formula::PE, 1, 1, 1}, PayCase{48, Formula::PE, 2, 2, 2},
                    PayCase{48, Formula::PES, 4, 4, 4}, PayCase{48, Formula::E, 15, 15, 15},
                    PayCase{48, Formula::PE, 0, 1, 1},
                    PayCase{48, Formula::PES, 1000, 1, MaxStepThreads}));

TEST(ThreadCount, ThePayingCountGrowsWithTheTaonsAndStopsAtTheCores) {
  for (Formula f : {Formula::PE, Formula::E, Formula::PES}) {
    // Starting at 1 makes the first pass demand at least one thread; later passes allow a plateau
    // but no drop.
    int previous = 1;
    for (int present = 1; present <= 48; ++present) {
      const int threads = ThreadsThatPay(present, f, 8);
      EXPECT_GE(threads, previous) << present;
      EXPECT_LE(threads, 8) << present;
      previous = threads;
    }
  }
}

TEST(ThreadCount, UsableCoresIsAtLeastOneAndAtMostTheHardwares) {
  const int cores = UsableCores();
  EXPECT_GE(cores, 1);
  const int hardware = static_cast<int>(std::thread::hardware_concurrency());
  // The standard lets hardware_concurrency return 0 when the number is unknown, which leaves no
  // upper bound to check.
  EXPECT_TRUE(hardware == 0 || cores <= hardware) << cores << " of " << hardware;
}

TEST(ThreadCount, TheStepUsesTheCountAskedForElseTheAutomaticOne) {
  Model m = Lattice(1.5L, 1, 1.5L, 0.01L);
  EXPECT_EQ(StepThreadCount(m, {Formula::PE, true, false, 3}), 3);
  EXPECT_EQ(StepThreadCount(m, {Formula::PE, true, false, 1000}), MaxStepThreads);
  // No step is timed here; timings in this thread's tuner could move the count off the automatic
  // one.
  EXPECT_EQ(StepThreadCount(m, {}), AutomaticThreadCount(48, Formula::PE));
  EXPECT_EQ(StepThreadCount(m, {Formula::PES}), AutomaticThreadCount(48, Formula::PES));
  // Slots count from 1, so this leaves taons 1 to 4: the count must follow those present, not the
  // 48 slots.
  for (int i = 5; i <= 48; ++i) m.DaoPresent[i] = false;
  EXPECT_EQ(StepThreadCount(m, {}), AutomaticThreadCount(4, Formula::PE));
}

}  // namespace
