#include "simulation/acceleration_memo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "simulation/diagnostics.h"
#include "simulation/fault.h"
#include "simulation/run_step.h"
#include "structures.h"

namespace {

TEST(AccelerationMemo, FindsOnlyTheStateAndLawItWasKeptFor) {
  const Model kept = Lattice(1.5L, 1, 1.5L, 0.01L);
  const struct {
    const char* label;
    void (*change)(Model&);
    Formula f;
    bool found;
  } cases[] = {
      {"Unchanged", [](Model&) {}, Formula::PE, true},
      {"AnotherLaw", [](Model&) {}, Formula::E, false},
      {"APosition", [](Model& m) { m.DaoZ[17] = m.DaoZ[17] + 1e-15L; }, Formula::PE, false},
      {"AnA", [](Model& m) { m.DaoA[48] = 2; }, Formula::PE, false},
      {"AB", [](Model& m) { m.DaoB[1] = 1.25L; }, Formula::PE, false},
      {"ATaonGone", [](Model& m) { m.DaoPresent[5] = false; }, Formula::PE, false},
      // What no sweep reads
      {"AVelocity", [](Model& m) { m.DaoV[3] = 4; }, Formula::PE, true},
      {"TheTimeStep", [](Model& m) { m.Dt = 0.5L; }, Formula::PE, true},
  };
  Accelerations acc;
  acc.X[1] = 7;
  AccelerationMemo memo;
  EXPECT_EQ(memo.Find(kept, Formula::PE), nullptr);
  memo.Keep(kept, Formula::PE, acc);
  for (const auto& c : cases) {
    Model m = kept;
    c.change(m);
    const Accelerations* found = memo.Find(m, c.f);
    EXPECT_EQ(found != nullptr, c.found) << c.label;
    if (found) {
      EXPECT_EQ(found->X[1], 7) << c.label;
    }
  }
}

// A step takes the accelerations the memo holds for its state, and works them out otherwise.
TEST(AccelerationMemo, AStepOfTheKeptStateMovesByTheKeptAccelerations) {
  Model m = EmptyModel();
  m.Dt = 0.5L;
  PlaceTaon(m, 1, 0, 0, 0);
  PlaceTaon(m, 2, 3, 0, 0);
  Accelerations planted;
  planted.X[1] = 2;
  planted.Y[2] = -4;
  AccelerationMemo memo;
  memo.Keep(m, Formula::PE, planted);
  Model other = m;
  int count = 0;
  RunStep(m, count, {Formula::PE, false, false}, &memo);
  EXPECT_EQ(m.DaoV[1], 1);
  EXPECT_EQ(m.DaoU[2], -2);
  RunStep(other, count, {Formula::E, false, false}, &memo);  // another law: worked out
  EXPECT_NE(other.DaoV[1], 1);
}

// A settled check of the state a report's row has just worked out takes the row's
// accelerations: a run with a report and the check made each state's sweep twice.
TEST(AccelerationMemo, TheSettledCheckTakesTheKeptAccelerationsOfItsState) {
  Model m = EmptyModel();
  PlaceTaon(m, 1, 0, 0, 0);
  PlaceTaon(m, 2, 3, 0, 0);
  Accelerations planted;
  planted.X[1] = 3;
  planted.Y[2] = -4;
  AccelerationMemo memo;
  memo.Keep(m, Formula::PE, planted);
  EXPECT_EQ(UnrestOf(m, Formula::PE, false, 1, &memo).acceleration, 4);
  const long double worked = UnrestOf(m, Formula::PE).acceleration;
  EXPECT_LT(worked, 1);
  // Another law, or a state moved on: worked out, and kept for the next step.
  EXPECT_LT(UnrestOf(m, Formula::E, false, 1, &memo).acceleration, 1);
  ASSERT_NE(memo.Find(m, Formula::E), nullptr);
  memo.Keep(m, Formula::PE, planted);
  m.DaoX[2] = 3.5L;
  EXPECT_LT(UnrestOf(m, Formula::PE, false, 1, &memo).acceleration, 1);
  EXPECT_NE(memo.Find(m, Formula::PE), nullptr);
}

std::optional<std::string> Steps(Model& m, const RunControls& c, int steps,
                                 AccelerationMemo* memo) {
  int count = 0;
  try {
    for (int s = 0; s < steps; ++s) {
      // The settled check, and every other step a report's row; now and then both, as a run
      // with a report and the settled check makes them.
      if (memo && s % 2 == 0) UnrestOf(m, c.formula, c.Blockade, c.Threads, memo);
      if (memo && s % 2 == 1) Diagnose(m, c.formula, c.Blockade, c.Threads, memo);
      if (memo && s % 6 == 3) UnrestOf(m, c.formula, c.Blockade, c.Threads, memo);
      RunStep(m, count, c, memo);
    }
  } catch (const FloatingPointFault& fault) {
    return fault.what();
  }
  return std::nullopt;
}

// A run that checks after every step whether it has settled, or writes a report's row, gives
// the bits of one that does not, on every law, with Cool and Blockade, the pair rule, on one thread
// and on several, and up to the same fault.
TEST(AccelerationMemo, ARunCheckedOrReportedGivesTheSameBits) {
  Model withRule = Lattice(1.5L, 1, 1.5L, 0.01L);
  withRule.PairRemoval = true;
  withRule.PairRemovalDistance = 0.4L;
  // PES faults on its B < 0 in the check and in the step; the lone taon's position overflows
  // in step 10.
  Model flung = Lattice(1.5L, 1, 1.5L, 0.001L);
  flung.DaoB[30] = -1;
  Model distinct = Lattice(1.5L, 1, 1.5L, 0.01L);
  for (int i = 1; i <= MaxTaons; ++i) distinct.DaoB[i] *= 1 + 0.001L * i;
  Model runaway = EmptyModel();
  runaway.Dt = 1;
  PlaceTaon(runaway, 7, 1e4932L, 0, 0, 1, 1, 2e4930L);
  const struct {
    const char* label;
    Model start;
  } structures[] = {{"Lattice", Lattice(1.5L, 1, 1.5L, 0.01L)},
                    {"PairRule", withRule},
                    {"DistinctB", distinct},
                    {"NegativeB", flung},
                    {"Runaway", runaway}};
  for (const auto& s : structures)
    for (Formula f : {Formula::PE, Formula::E, Formula::PES})
      for (bool blockade : {false, true})
        for (int threads : {1, 3}) {
          const RunControls c{f, blockade, !blockade, threads};
          Model plain = s.start, checked = s.start;
          AccelerationMemo memo;
          const auto plainFault = Steps(plain, c, 40, nullptr);
          const auto checkedFault = Steps(checked, c, 40, &memo);
          EXPECT_EQ(checkedFault, plainFault) << s.label << " " << static_cast<int>(f);
          EXPECT_TRUE(SameBits(checked, plain))
              << s.label << " law " << static_cast<int>(f) << (blockade ? " blockade" : "") << ", "
              << threads << " threads";
        }
}

}  // namespace
