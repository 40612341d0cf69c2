// The sweep split among threads: what each thread must take from the caller and hand back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "simulation/fault.h"
#include "simulation/laws.h"
#include "simulation/run_loop.h"
#include "simulation/run_step.h"
#include "structures.h"

namespace {

constexpr int ThreadCounts[] = {2, 3, 4, 7};

bool SameAccelerations(const Accelerations& a, const Accelerations& b) {
  for (int i = 1; i <= MaxTaons; ++i)
    for (const Reals Accelerations::*axis :
         {&Accelerations::X, &Accelerations::Y, &Accelerations::Z})
      if (std::memcmp(&(a.*axis)[i], &(b.*axis)[i], 10) != 0) return false;
  return true;
}

// Rounds to 53 bits for as long as it lives.
class DoublePrecision {
 public:
  DoublePrecision() : saved_(ControlWord()) { SetControlWord((saved_ & ~0x0300) | 0x0200); }
  ~DoublePrecision() { SetControlWord(saved_); }

 private:
  unsigned short saved_;
};

TEST(ParallelSweep, WorkersRoundAsTheCallerRounds) {
  // Under PES each thread's sources hold divisions, made under the rounding of their sweep.
  for (Formula f : {Formula::PE, Formula::PES}) {
    SCOPED_TRACE(static_cast<int>(f));
    const Model m = Lattice(1.5L, 1, 1.5L, 0.01L);
    // The workers start before the caller changes its rounding, so they cannot inherit it.
    Accelerations extended;
    ComputeAccelerations(m, 1, 48, false, f, &extended, 7);
    DoublePrecision rounding;
    Accelerations alone;
    ComputeAccelerations(m, 1, 48, false, f, &alone, 1);
    ASSERT_FALSE(SameAccelerations(alone, extended)) << "the precision made no difference";
    for (int threads : ThreadCounts) {
      Accelerations split;
      ComputeAccelerations(m, 1, 48, false, f, &split, threads);
      EXPECT_TRUE(SameAccelerations(split, alone)) << threads << " threads";
    }
  }
}

// The threads keep what they make of each taon's A and B from one sweep to the next: a change
// of A, of B or of the law between two sweeps must reach them.
TEST(ParallelSweep, AChangeOfATaonsParametersOrOfTheLawReachesEveryThread) {
  Model m = Lattice(1.5L, 1, 1.5L, 0.01L);
  const auto sameAsOneThread = [&m](Formula f) {
    Accelerations alone, split;
    ComputeAccelerations(m, 1, 48, false, f, &alone, 1);
    for (int threads : ThreadCounts) {
      ComputeAccelerations(m, 1, 48, false, f, &split, threads);
      if (!SameAccelerations(split, alone)) return false;
    }
    return true;
  };
  for (Formula f : {Formula::PES, Formula::PE, Formula::E, Formula::PES}) {
    SCOPED_TRACE(static_cast<int>(f));
    EXPECT_TRUE(sameAsOneThread(f));
    m.DaoB[17] = std::nextafter(m.DaoB[17], 2.0L);
    EXPECT_TRUE(sameAsOneThread(f)) << "B changed";
    m.DaoA[30] *= 1.25L;
    EXPECT_TRUE(sameAsOneThread(f)) << "A changed";
  }
}

// A taon with B = 0, or so small that 1.029 / B overflows, makes PES fault in every sweep that
// uses it, also the ones after the first, with the flags of the one-thread sweep; once mended,
// no sweep raises a flag.
TEST(ParallelSweep, EverySweepOfAFaultySourceRaisesItsFault) {
  Model m = Lattice(1.5L, 1, 1.5L, 0.01L);
  const auto flagsOf = [&m](int threads) {
    Accelerations acc;
    ClearFaultFlags();
    ComputeAccelerations(m, 1, 48, false, Formula::PES, &acc, threads);
    const int flags = RaisedFaultFlags();
    ClearFaultFlags();
    return flags;
  };
  for (long double B : {0.0L, 1e-4940L}) {
    SCOPED_TRACE(static_cast<double>(B));
    m.DaoB[9] = B;
    const int alone = flagsOf(1);
    ASSERT_NE(alone, 0);
    for (int threads : ThreadCounts)
      for (int run = 0; run < 3; ++run)
        EXPECT_EQ(flagsOf(threads), alone) << threads << " threads, run " << run;
  }
  m.DaoB[9] = 1.5L;
  Accelerations acc;
  ClearFaultFlags();
  ComputeAccelerations(m, 1, 48, false, Formula::PES, &acc, 4);
  EXPECT_FALSE(FaultFlagsRaised());
}

TEST(ParallelSweep, AFlagRaisedInOnePairReachesTheCaller) {
  // Taons 47 and 48 are each in reach of the others, but their own distance squared
  // overflows; under E every term stays finite, so only the flag tells. Which thread claims
  // their pair varies, so the sweep runs often enough for the workers to take it many times.
  Model m = Lattice(1.5L, 1, 1.5L, 0.01L);
  m.DaoX[47] = 8e2465L;
  m.DaoX[48] = -8e2465L;
  for (int threads : ThreadCounts) {
    for (int run = 0; run < 25; ++run) {
      Accelerations acc;
      ClearFaultFlags();
      ComputeAccelerations(m, 1, 48, false, Formula::E, &acc, threads);
      ASSERT_TRUE(FaultFlagsRaised()) << threads << " threads, run " << run;
      ASSERT_TRUE(std::isfinite(acc.X[48]) && std::isfinite(acc.X[1])) << threads << " threads";
    }
  }
}

TEST(ParallelSweep, StepsOnTwoThreadsAtOnceGiveTheBitsOfOne) {
  const Model start = Lattice(1.5L, 1, 1.5L, 0.01L);
  Model expected = start;
  int count = 0;
  RunSteps(expected, count, {Formula::PES, false, true, 1}, 40);
  Model a = start, b = start;
  const auto run = [](Model* m) {
    int n = 0;
    RunSteps(*m, n, {Formula::PES, false, true, 4}, 40);
  };
  std::thread first(run, &a), second(run, &b);
  first.join();
  second.join();
  EXPECT_TRUE(SameBits(a, expected));
  EXPECT_TRUE(SameBits(b, expected));
}

}  // namespace
