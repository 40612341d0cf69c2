#include "simulation/thread_count.h"

#include <gtest/gtest.h>

#include <thread>

#include "simulation/run_step.h"
#include "test_structures.h"

namespace {

TEST(ThreadCount, ParsesAPositiveCountAndNothingElse) {
  EXPECT_EQ(ParseThreadCount("1"), 1);
  EXPECT_EQ(ParseThreadCount("12"), 12);
  for (const char* bad : {"", "0", "-2", "+3", "3x", " 3", "1.5", "99999999999"})
    EXPECT_EQ(ParseThreadCount(bad), std::nullopt) << '"' << bad << '"';
}

struct PayCase {
  int present, cores, threads;
};

class ThreadsThatPayFor : public testing::TestWithParam<PayCase> {};

TEST_P(ThreadsThatPayFor, ThisManyTaonsOnThisManyCores) {
  const PayCase& c = GetParam();
  EXPECT_EQ(ThreadsThatPay(c.present, c.cores), c.threads);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThreadsThatPayFor,
                         testing::Values(PayCase{0, 16, 1}, PayCase{1, 16, 1}, PayCase{4, 16, 1},
                                         PayCase{8, 16, 1}, PayCase{48, 1, 1}, PayCase{48, 2, 2},
                                         PayCase{48, 4, 4}, PayCase{48, 0, 1}));

TEST(ThreadCount, ThePayingCountGrowsWithTheTaonsAndStopsAtTheCores) {
  int previous = 1;
  for (int present = 1; present <= 48; ++present) {
    const int threads = ThreadsThatPay(present, 8);
    EXPECT_GE(threads, previous) << present;
    EXPECT_LE(threads, 8) << present;
    previous = threads;
  }
  EXPECT_LE(ThreadsThatPay(48, 1000), MaxStepThreads);
}

TEST(ThreadCount, UsableCoresIsAtLeastOneAndAtMostTheHardwares) {
  const int cores = UsableCores();
  EXPECT_GE(cores, 1);
  const int hardware = static_cast<int>(std::thread::hardware_concurrency());
  EXPECT_TRUE(hardware == 0 || cores <= hardware) << cores << " of " << hardware;
}

TEST(ThreadCount, TheStepUsesTheCountAskedForElseTheAutomaticOne) {
  Model m = Lattice(1.5L, 1, 1.5L, 0.01L);
  EXPECT_EQ(StepThreadCount(m, {Formula::PE, true, false, 3}), 3);
  EXPECT_EQ(StepThreadCount(m, {Formula::PE, true, false, 1000}), MaxStepThreads);
  EXPECT_EQ(StepThreadCount(m, {}), AutomaticThreadCount(48));
  for (int i = 5; i <= 48; ++i) m.DaoPresent[i] = false;
  EXPECT_EQ(StepThreadCount(m, {}), AutomaticThreadCount(4));
}

}  // namespace
