/*
 * Checks the fast step in two ways: against the literal step, advanced from an equal start and
 * compared in count, fault text and bits, and against values worked out here from a copy of the
 * model taken before the step. StepsOf drives both and turns a thrown fault into data, so a run
 * that faults can be compared like one that ends well. Comparisons with the literal step repeat
 * over ThreadCounts. The later parts take up the blockade's separate x pass, the removal of pairs,
 * and what a fault leaves behind: the count raised, Time not written, and working values possibly
 * ahead of the committed ones.
 */
#include "simulation/run_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "reference_step.h"
#include "simulation/fault.h"
#include "simulation/run_loop.h"
#include "structures.h"

namespace {

struct Outcome {
  // Includes a step that faulted, because the step raises it through a reference before it throws.
  int count = 0;
  // Empty when no step faulted. The text is copied, since the exception is gone by the time
  // outcomes are compared.
  std::optional<std::string> fault;
};

// RunStep with no accelerations known.
void FastStep(Model& m, int& count, const RunControls& c) {
  RunStep(m, count, c);
}

template <class Step>
Outcome StepsOf(Model& m, int steps, const RunControls& c, Step step) {
  Outcome o;
  try {
    // The first fault ends the loop and leaves the model exactly as that step left it, which the
    // fault tests then inspect. Any other exception passes through and fails the test.
    for (int s = 0; s < steps; ++s) step(m, o.count, c);
  } catch (const FloatingPointFault& e) {
    o.fault = e.what();
  }
  return o;
}

// ---- Bit for bit the literal step --------------------------------------------------------

struct IdentityCase {
  const char* name;
  // A function and not a finished model, so each test starts from arrays that no other test has
  // advanced.
  Model (*build)();
  Formula formula;
};

// googletest finds this overload by its name and uses it to show the parameter; without it a
// failure would print the raw bytes of the struct.
void PrintTo(const IdentityCase& c, std::ostream* os) {
  *os << c.name;
}

Model SquarePE() {
  return EasySquare(0.01L);
}
Model LatticePE() {
  return Lattice(2.7L, 1, 1.5L, 0.01L);
}
Model LatticeE() {
  return Lattice(1.5L, 1, 1.5L, 0.01L);
}
// The same start as LatticeE; what sets the two rows apart is the formula paired with it in
// IdentityCases.
Model LatticePES() {
  return Lattice(1.5L, 1, 1.5L, 0.01L);
}
Model LatticeWithPairRule() {
  Model m = Lattice(1.5L, 1, 1.5L, 0.01L);
  m.PairRemoval = true;
  m.PairRemovalDistance = 0.4L;
  return m;
}

// The formula comes from the third column, not from the builder: SquarePE is the start for all
// three formulas on the square.
const IdentityCase IdentityCases[] = {
    {"SquarePE", SquarePE, Formula::PE},
    {"SquareE", SquarePE, Formula::E},
    {"SquarePES", SquarePE, Formula::PES},
    {"LatticePE", LatticePE, Formula::PE},
    {"LatticeE", LatticeE, Formula::E},
    {"LatticePES", LatticePES, Formula::PES},
    {"LatticeEWithPairRule", LatticeWithPairRule, Formula::E},
};

// Every thread count gives the same bits: one thread, a few, and more than the taons that move
// in the blockade's x pass.
constexpr int ThreadCounts[] = {1, 2, 3, 4, 7};

// Works on its own copy, so the caller's controls keep their thread count.
RunControls On(RunControls c, int threads) {
  c.Threads = threads;
  return c;
}

// The two flags are cool and then blockade. The structured binding in the test and the name
// generator both rely on this order.
class SameBitsAsLiteralStep : public testing::TestWithParam<std::tuple<IdentityCase, bool, bool>> {
};

TEST_P(SameBitsAsLiteralStep, For2000StepsOnEveryThreadCount) {
  const auto& [which, cool, blockade] = GetParam();
  // RunControls takes blockade before cool, the reverse of the tuple above. Both are bool, so a
  // swap would compile unnoticed.
  const RunControls c{which.formula, blockade, cool};
  Model literal = which.build();
  Outcome literalOutcome;
  std::vector<Model> fast(std::size(ThreadCounts), which.build());
  // The literal step is the slow side, so it runs once per chunk and serves all five fast copies.
  // The models carry on from chunk to chunk, while each call of StepsOf counts from 0 again.
  // Comparing every 100 steps narrows a first difference down to one chunk.
  for (int chunk = 0; chunk < 20; ++chunk) {
    literalOutcome = StepsOf(literal, 100, c, ReferenceStep);
    for (std::size_t t = 0; t < fast.size(); ++t) {
      const int threads = ThreadCounts[t];
      const Outcome fastOutcome = StepsOf(fast[t], 100, On(c, threads), FastStep);
      ASSERT_EQ(fastOutcome.fault, literalOutcome.fault) << threads << " threads, chunk " << chunk;
      ASSERT_EQ(fastOutcome.count, literalOutcome.count) << threads << " threads";
      ASSERT_TRUE(SameBits(fast[t], literal)) << threads << " threads: first difference in steps "
                                              << chunk * 100 + 1 << " to " << chunk * 100 + 100;
    }
    // By here each fast copy has stopped with the same fault and the same bits, so there is
    // nothing further to compare.
    if (literalOutcome.fault) break;
  }
}

// Seven cases times two values of cool times two of blockade make 28 tests.
INSTANTIATE_TEST_SUITE_P(Structures, SameBitsAsLiteralStep,
                         testing::Combine(testing::ValuesIn(IdentityCases), testing::Bool(),
                                          testing::Bool()),
                         [](const auto& info) {
                           // Test names must be unique and without spaces or punctuation. The
                           // parts join to names such as SquarePECoolBlockade or LatticeEFree.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "Cool" : "") +
                                  (std::get<2>(info.param) ? "Blockade" : "Free");
                         });

// ---- The motion -----------------------------------------------------------------------------

TEST(RunStep, CountsOnFromItsOwnCountAndWritesItIntoTime) {
  Model m = EasySquare(0.01L);
  m.Time = 0;  // as New or Open leave it during a run
  // Differs from the 0 in Time, so the 42 expected below can only have come from the count.
  int count = 41;
  RunStep(m, count, {});
  EXPECT_EQ(count, 42);
  EXPECT_EQ(m.Time, 42);
}

TEST(RunStep, IsASemiImplicitEulerStepCommittedIntoEveryFamily) {
  for (bool cool : {false, true}) {
    Model m = EmptyModel();
    m.Dt = 0.05L;
    // After the position come A and B, then the velocity along x, y and z.
    PlaceTaon(m, 1, 0.3L, 0.1L, -0.2L, 2, 1.5L, 0.7L, -0.4L, 0.25L);
    PlaceTaon(m, 2, -0.5L, 0.6L, 0.4L, 3, 1.2L, 0.1L, 0.2L, 0.3L);
    // Both taons must be accelerated from the positions they had at the start, so the expected
    // values are taken from this copy and not from the advanced model.
    const Model before = m;
    int count = 0;
    RunStep(m, count, {Formula::PE, false, cool});
    // The expressions below repeat the step's operations in its own grouping, so EXPECT_EQ can ask
    // for equal long doubles without a tolerance.
    const long double k = CoolFactor(cool);
    const long double v = k * before.DaoV[1] + AccelerationX(before, 1, Formula::PE) * before.Dt;
    const long double u = k * before.DaoU[1] + AccelerationY(before, 1, Formula::PE) * before.Dt;
    const long double w = k * before.DaoW[1] + AccelerationZ(before, 1, Formula::PE) * before.Dt;
    EXPECT_EQ(m.NewV[1], v);
    EXPECT_EQ(m.NewU[1], u);
    EXPECT_EQ(m.NewW[1], w);
    // The position moves with the new velocity v and not with the old DaoV; that is what makes the
    // step semi-implicit.
    EXPECT_EQ(m.NewX[1], before.DaoX[1] + v * before.Dt);
    EXPECT_EQ(m.NewY[1], before.DaoY[1] + u * before.Dt);
    EXPECT_EQ(m.NewZ[1], before.DaoZ[1] + w * before.Dt);
    // After a step that ends well, the committed and the view arrays hold the working values.
    for (int i : {1, 2}) {
      EXPECT_EQ(m.DaoX[i], m.NewX[i]);
      EXPECT_EQ(m.DaoW[i], m.NewW[i]);
      EXPECT_EQ(m.ViewX[i], m.NewX[i]);
      EXPECT_EQ(m.ViewZ[i], m.NewZ[i]);
    }
  }
}

TEST(RunStep, ZeroDtMovesNothingButCoolStillShrinksTheVelocities) {
  for (bool cool : {false, true}) {
    Model m = Lattice(1.5L, 1, 1.5L, 0);
    // The working and the committed velocity are set together, so they start out equal.
    for (int i = 1; i <= 48; ++i) m.NewU[i] = m.DaoU[i] = 0.5L;
    const Model before = m;
    int count = 0;
    RunSteps(m, count, {Formula::PE, false, cool}, 3);
    for (int i = 1; i <= 48; ++i) {
      EXPECT_EQ(m.DaoX[i], before.DaoX[i]);
      EXPECT_EQ(m.DaoZ[i], before.DaoZ[i]);
      // Grouped as three steps apply it, innermost first, because another grouping could round
      // differently. The value is about 0.48515.
      const long double expected = cool ? 0.99L * (0.99L * (0.99L * 0.5L)) : 0.5L;
      EXPECT_EQ(m.DaoU[i], expected) << i;
    }
  }
}

TEST(RunStep, NegativeDtIsUsedUnchanged) {
  Model m = EmptyModel();
  m.Dt = -0.5L;
  // Alone in the model, it has no acceleration, so only velocity times Dt counts: x goes from 1 to
  // 0.9, y from 2 to 2.2 and z from 3 to 2.6.
  PlaceTaon(m, 3, 1, 2, 3, 1, 1, 0.2L, -0.4L, 0.8L);
  int count = 0;
  RunStep(m, count, {});
  EXPECT_EQ(m.DaoX[3], 1 + 0.2L * -0.5L);
  EXPECT_EQ(m.DaoY[3], 2 + -0.4L * -0.5L);
  EXPECT_EQ(m.DaoZ[3], 3 + 0.8L * -0.5L);
}

// Gives all 48 taons a velocity along y and z, so that being held by the blockade can be told from
// merely being at rest.
Model LatticeMovingEverywhere() {
  Model m = Lattice(2.7L, 1, 1.5L, 0.01L);
  for (int i = 1; i <= 48; ++i) {
    m.NewU[i] = m.DaoU[i] = 0.03L;
    m.NewW[i] = m.DaoW[i] = -0.02L;
  }
  return m;
}

TEST(RunStep, BlockadeFreezesTheLastFourAndLetsTheFourBeforeThemMoveAlongXOnly) {
  Model m = LatticeMovingEverywhere();
  const Model before = m;
  int count = 0;
  // Cool is on so that damping would show: a single step would already take 0.03 to 0.0297.
  RunSteps(m, count, {Formula::PE, true, true}, 5);
  for (int i = 45; i <= 48; ++i) {
    // Pointers to members let one loop check the committed, working and view arrays alike.
    for (auto family : {&Model::DaoX, &Model::DaoY, &Model::DaoZ, &Model::DaoV, &Model::DaoU,
                        &Model::DaoW, &Model::NewX, &Model::NewV, &Model::ViewX})
      EXPECT_EQ((m.*family)[i], (before.*family)[i]) << "taon " << i;
  }
  for (int i = 41; i <= 44; ++i) {
    // Along x these four do feel the others, so both position and velocity must change.
    EXPECT_NE(m.DaoX[i], before.DaoX[i]) << "taon " << i;
    EXPECT_NE(m.DaoV[i], before.DaoV[i]) << "taon " << i;
    EXPECT_EQ(m.DaoV[i], m.NewV[i]);
    EXPECT_EQ(m.ViewX[i], m.DaoX[i]);
    // Not even damped by Cool.
    for (auto family : {&Model::DaoY, &Model::DaoZ, &Model::DaoU, &Model::DaoW, &Model::NewY,
                        &Model::NewU, &Model::NewW, &Model::ViewY})
      EXPECT_EQ((m.*family)[i], (before.*family)[i]) << "taon " << i;
  }
  EXPECT_NE(m.DaoY[1], before.DaoY[1]);
}

TEST(RunStep, FrozenTaonsStillActOnTheOthers) {
  Model with = LatticeMovingEverywhere();
  Model without = with;
  // The two models differ in nothing but the presence of these eight, so a difference in the
  // velocities of taons 40 and 1 can only come from their action.
  for (int i = 41; i <= 48; ++i) without.DaoPresent[i] = false;
  int a = 0, b = 0;
  RunStep(with, a, {});
  RunStep(without, b, {});
  EXPECT_NE(with.DaoV[40], without.DaoV[40]);
  EXPECT_NE(with.DaoU[1], without.DaoU[1]);
}

TEST(RunStep, BlockadeXPassUsesThePositionsCommittedEarlierInTheStep) {
  Model m = LatticeMovingEverywhere();
  // Leaves taon 41 as the only one in the x pass. Otherwise the finished model would also hold the
  // new positions of 42 to 44, and the state in mid-step could not be rebuilt by restoring one
  // value.
  for (int i = 42; i <= 44; ++i) m.DaoPresent[i] = false;
  const Model before = m;
  int count = 0;
  RunStep(m, count, {Formula::PE, true, false});
  Model middle = m;  // taons 1..40 committed, taon 41 not yet
  // Putting back x is enough, as the blockade keeps this taon's y and z unchanged.
  middle.DaoX[41] = before.DaoX[41];
  const long double expected = before.DaoV[41] + AccelerationX(middle, 41, Formula::PE) * m.Dt;
  EXPECT_EQ(m.DaoV[41], expected);
  // Makes sure the two sets of positions really give different results; if they agreed, the check
  // above would prove nothing.
  EXPECT_NE(m.DaoV[41], before.DaoV[41] + AccelerationX(before, 41, Formula::PE) * m.Dt);
}

TEST(RunStep, UncheckingBlockadeFreesTheTaonsWithTheirKeptVelocities) {
  Model m = LatticeMovingEverywhere();
  int count = 0;
  RunStep(m, count, {Formula::PE, true, false});
  // The state after the blocked step is the start of the free one. Taon 46 must go on from the
  // velocity it kept, not from zero.
  const Model kept = m;
  RunStep(m, count, {Formula::PE, false, false});
  EXPECT_EQ(m.DaoU[46], kept.DaoU[46] + AccelerationY(kept, 46, Formula::PE) * m.Dt);
  // Uses DaoW of the finished step, since a position moves with the velocity just computed.
  EXPECT_EQ(m.DaoZ[43], kept.DaoZ[43] + m.DaoW[43] * m.Dt);
}

TEST(RunStep, TheFormulaIsAnInputOfEachStep) {
  Model pe = EasySquare(0.01L), e = EasySquare(0.01L);
  int a = 0, b = 0;
  RunStep(pe, a, {Formula::PE});
  RunStep(e, b, {Formula::E});
  EXPECT_NE(pe.DaoV[1], e.DaoV[1]);
}

// ---- The pair rule --------------------------------------------------------------------------

struct PairRuleCase {
  const char* name;
  long double distance;
  // The number k is part of the rule under test: a pair goes only if one number is odd and the
  // other even.
  struct Placed {
    int k;
    long double x, y, z, A, B;
  } taons[4];
  // How many of the four entries are filled in; the remaining ones are zeros and are never placed.
  int count;
  const char* presentAfter;  // one character per placed taon, '1' present
};

// A pair goes when one number is odd and the other even, A and B are equal, and the difference
// along each axis is strictly below the distance. In EachAxisBelowTheDistanceIsEnough the taons
// are about 0.156 apart in a straight line, yet each axis has only 0.09 against 0.1, so both go.
// In FirstPartnerOnly taon 1 takes taon 2, which leaves taon 4 without a partner.
const PairRuleCase PairRuleCases[] = {
    {"OddAndEvenGo", 0.1L, {{1, 0, 0, 0, 5, 1.5L}, {2, 0.01L, 0, 0, 5, 1.5L}}, 2, "00"},
    {"TwoOddsStay", 0.1L, {{1, 0, 0, 0, 5, 1.5L}, {3, 0.01L, 0, 0, 5, 1.5L}}, 2, "11"},
    {"TwoEvensStay", 0.1L, {{2, 0, 0, 0, 5, 1.5L}, {4, 0.01L, 0, 0, 5, 1.5L}}, 2, "11"},
    {"DifferentAStay", 0.1L, {{1, 0, 0, 0, 5, 1.5L}, {2, 0.01L, 0, 0, 5.000001L, 1.5L}}, 2, "11"},
    {"DifferentBStay", 0.1L, {{1, 0, 0, 0, 5, 1.5L}, {2, 0.01L, 0, 0, 5, 1.4L}}, 2, "11"},
    {"EachAxisBelowTheDistanceIsEnough",
     0.1L,
     {{1, 0, 0, 0, 5, 1.5L}, {2, 0.09L, 0.09L, -0.09L, 5, 1.5L}},
     2,
     "00"},
    {"DistanceIsStrict", 0.125L, {{1, 0, 0, 0, 5, 1.5L}, {2, 0.01L, 0.125L, 0, 5, 1.5L}}, 2, "11"},
    {"ZeroDistanceRemovesNothing", 0, {{1, 0, 0, 0, 5, 1.5L}, {2, 1e-6L, 0, 0, 5, 1.5L}}, 2, "11"},
    {"NegativeDistanceRemovesNothing",
     -1,
     {{1, 0, 0, 0, 5, 1.5L}, {2, 1e-6L, 0, 0, 5, 1.5L}},
     2,
     "11"},
    {"FirstPartnerOnly",
     0.1L,
     {{1, 0, 0, 0, 5, 1.5L}, {2, 0.01L, 0, 0, 5, 1.5L}, {4, 0, 0.01L, 0, 5, 1.5L}},
     3,
     "001"},
    {"OuterLoopOrderPairsEveryone",
     0.1L,
     {{1, 0, 0, 0, 5, 1.5L},
      {2, 0.01L, 0, 0, 5, 1.5L},
      {3, 0, 0.01L, 0, 5, 1.5L},
      {4, 0, 0, 0.01L, 5, 1.5L}},
     4,
     "0000"},
    {"RemovedTaonTakesNoPartLater",
     0.1L,
     {{2, 0, 0, 0, 5, 1.5L}, {3, 0.01L, 0, 0, 5, 1.5L}, {5, 0, 0.01L, 0, 5, 1.5L}},
     3,
     "001"},
};

class PairRule : public testing::TestWithParam<PairRuleCase> {};

TEST_P(PairRule, RemovesThePairsItShould) {
  const PairRuleCase& c = GetParam();
  Model m = EmptyModel();
  m.PairRemoval = true;
  m.PairRemovalDistance = c.distance;
  for (int t = 0; t < c.count; ++t) {
    const auto& p = c.taons[t];
    // The shift of 3 along x applies to all taons alike, so apart from rounding it leaves the
    // differences that the rule compares as they are in the table.
    PlaceTaon(m, p.k, 3 + p.x, p.y, p.z, p.A, p.B);
  }
  const Model before = m;
  int count = 0;
  RunStep(m, count, {Formula::E, false, false});
  std::string present;
  for (int t = 0; t < c.count; ++t) present += m.DaoPresent[c.taons[t].k] ? '1' : '0';
  EXPECT_EQ(present, c.presentAfter);
  // Removal clears the presence flag and nothing else here: A keeps its value even for a taon that
  // is gone.
  for (int t = 0; t < c.count; ++t) EXPECT_EQ(m.DaoA[c.taons[t].k], before.DaoA[c.taons[t].k]);
}

INSTANTIATE_TEST_SUITE_P(Cases, PairRule, testing::ValuesIn(PairRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PairRule, OffUnlessTheStructureAsksForIt) {
  Model m = EmptyModel();
  // This pair meets all the other conditions of the rule, so only the switch left off can keep it.
  m.PairRemovalDistance = 1;
  PlaceTaon(m, 1, 0, 0, 0, 5, 1.5L);
  PlaceTaon(m, 2, 0.01L, 0, 0, 5, 1.5L);
  int count = 0;
  RunStep(m, count, {});
  EXPECT_TRUE(m.DaoPresent[1] && m.DaoPresent[2]);
}

TEST(PairRule, ARemovedTaonKeepsItsValuesAndActsNoMore) {
  Model m = EmptyModel();
  m.Dt = 0.01L;
  m.PairRemoval = true;
  m.PairRemovalDistance = 0.1L;
  // The velocity of 0.3 would carry this taon 0.003 further in each step if the step still moved
  // it after its removal.
  PlaceTaon(m, 1, 0, 0, 0, 5, 1.5L, 0.3L);
  PlaceTaon(m, 2, 0.05L, 0, 0, 5, 1.5L);
  PlaceTaon(m, 7, 2, 0, 0, 5, 1.5L);
  int count = 0;
  RunStep(m, count, {});
  ASSERT_FALSE(m.DaoPresent[1] || m.DaoPresent[2]);
  // Taken after the pair has gone, so the second step shows taon 7 with no partner left.
  const Model after = m;
  RunStep(m, count, {});
  EXPECT_EQ(m.DaoV[7], after.DaoV[7]) << "the lone taon feels nothing";
  EXPECT_EQ(m.DaoX[1], after.DaoX[1]);
  EXPECT_EQ(m.DaoV[1], after.DaoV[1]);
}

// ---- Faults ---------------------------------------------------------------------------------

Outcome FaultOf(Model& m, const RunControls& c) {
  return StepsOf(m, 1, c, FastStep);
}

TEST(RunStepFault, EveryLawFaultEndsTheStepWithItsMessage) {
  struct Case {
    Formula f;
    long double A, B, x;
    const char* message;
  };
  // Taon 1 stands at x and taon 2, with A and B, at the origin. In the last row r^(B / r) is
  // 2^50000, about 10^15051, far beyond the format's 1.19E4932. In the PE row with B = -1 the
  // exponent is -100000, and 1e-5 to that power is 10^500000.
  const Case cases[] = {
      {Formula::PE, 5, 1.5L, 0, DivisionByZeroMessage},
      {Formula::E, 5, 1.5L, 0, DivisionByZeroMessage},
      {Formula::PES, 5, 1.5L, 0, DivisionByZeroMessage},
      {Formula::PES, 5, 0, 0.5L, DivisionByZeroMessage},
      {Formula::PES, 5, -1.5L, 0.5L, InvalidOperationMessage},
      {Formula::E, 5, -1, 1e-5L, OverflowMessage},
      {Formula::PE, 5, -1, 1e-5L, OverflowMessage},
      {Formula::PE, 5, 1e5L, 2, OverflowMessage},
  };
  for (const Case& c : cases) {
    Model m = EmptyModel();
    m.Dt = 0.01L;
    // A value the step would not write itself, to show that a fault leaves Time alone although the
    // count went up to 1.
    m.Time = 9;
    PlaceTaon(m, 1, c.x, 0, 0);
    PlaceTaon(m, 2, 0, 0, 0, c.A, c.B);
    for (int threads : ThreadCounts) {
      // A fault may leave working values half advanced, so each thread count gets a fresh copy.
      Model run = m;
      const Outcome o = FaultOf(run, {c.f, false, false, threads});
      EXPECT_EQ(o.fault, std::optional<std::string>(c.message)) << threads << " threads";
      EXPECT_EQ(o.count, 1);
      EXPECT_EQ(run.Time, 9);
    }
  }
}

// The fast step on every thread count and the literal one stop at the same statement and
// leave the same arrays.
void ExpectSameFaultAsLiteral(const Model& start, const RunControls& c, const char* message) {
  // The literal step is checked against the expected message first. Its outcome and arrays are
  // then the measure for each thread count.
  Model literal = start;
  const Outcome b = StepsOf(literal, 1, c, ReferenceStep);
  EXPECT_EQ(b.fault, std::optional<std::string>(message));
  for (int threads : ThreadCounts) {
    Model fast = start;
    const Outcome a = StepsOf(fast, 1, On(c, threads), FastStep);
    EXPECT_EQ(a.fault, b.fault) << threads << " threads";
    EXPECT_TRUE(SameBits(fast, literal)) << threads << " threads";
  }
}

// Faults that the pairs phase or the sums phase of a split step meets on some thread.
TEST(RunStepFault, AFaultOnAnyThreadEndsTheStepAsOnOne) {
  for (Formula f : {Formula::PE, Formula::E, Formula::PES}) {
    Model m = Lattice(1.5L, 1, 1.5L, 0.01L);
    // Puts taon 30 exactly on taon 31, in the middle of the lattice and below the blockaded range,
    // so the zero distance is met with the blockade on or off.
    PlaceTaon(m, 30, m.DaoX[31], m.DaoY[31], m.DaoZ[31]);
    ExpectSameFaultAsLiteral(m, {f, false, false}, DivisionByZeroMessage);
    ExpectSameFaultAsLiteral(m, {f, true, true}, DivisionByZeroMessage);
  }
  // Three frozen taons above taon 1, each term finite, their sum along y beyond the range.
  Model m = EmptyModel();
  m.Dt = 0.01L;
  PlaceTaon(m, 1, 0, 0, 0);
  // The offsets of 0.01 keep the three taons from sharing one position.
  PlaceTaon(m, 45, 0, 0.5L, 0, 2.5e4931L, 1);
  PlaceTaon(m, 46, 0.01L, 0.5L, 0, 2.5e4931L, 1);
  PlaceTaon(m, 47, 0, 0.5L, 0.01L, 2.5e4931L, 1);
  ExpectSameFaultAsLiteral(m, {Formula::PE, true, false}, OverflowMessage);

  // Only the flag tells: the distance squared of the last pair overflows, every term stays finite.
  Model far = Lattice(1.5L, 1, 1.5L, 0.01L);
  // Between these two the distance is 1.6e2466, whose square of 2.56e4932 is too large. From
  // either one to the rest of the lattice the square is about 6.4e4931 and still fits.
  far.DaoX[47] = 8e2465L;
  far.DaoX[48] = -8e2465L;
  ExpectSameFaultAsLiteral(far, {Formula::E, false, false}, OverflowMessage);
}

TEST(RunStepFault, LeavesTheWorkingStateOfTaonsBeforeItAdvancedAndNothingCommitted) {
  Model m = Lattice(2.7L, 1, 1.5L, 0.01L);
  for (int i = 12; i <= 48; ++i) m.DaoPresent[i] = false;
  // With 12 to 48 gone and taon 11 on top of taon 10, taons 1 to 9 get through and taon 10 is the
  // first to fault.
  PlaceTaon(m, 11, m.DaoX[10], m.DaoY[10], m.DaoZ[10]);
  m.Time = 5;
  const Model before = m;
  int count = 5;
  RunControls c{Formula::PE, false, false};
  EXPECT_THROW(RunStep(m, count, c), FloatingPointFault);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(m.Time, 5);
  for (int i = 1; i <= 9; ++i) {
    // The working position has moved on while the committed and view arrays still hold the start,
    // so a commit cannot have happened taon by taon.
    EXPECT_NE(m.NewX[i], before.NewX[i]) << i;
    EXPECT_EQ(m.DaoX[i], before.DaoX[i]) << i;
    EXPECT_EQ(m.ViewX[i], before.ViewX[i]) << i;
  }
  EXPECT_EQ(m.NewV[10], before.NewV[10]);
  EXPECT_EQ(m.NewX[10], before.NewX[10]);
  ExpectSameFaultAsLiteral(before, c, DivisionByZeroMessage);

  // A new run carries on from the arrays as they are.
  Model literal = before;
  int literalCount = 5;
  EXPECT_THROW(ReferenceStep(literal, literalCount, c), FloatingPointFault);
  // Moves taon 11 away from taon 10 in both models, which removes the cause of the fault and
  // nothing else.
  for (Model* x : {&m, &literal}) PlaceTaon(*x, 11, -4, -4, -4);
  RunStep(m, count, c);
  ReferenceStep(literal, literalCount, c);
  // The faulted step took the count from 5 to 6 without writing Time; the good one brings both to
  // 7.
  EXPECT_EQ(m.Time, 7);
  EXPECT_TRUE(SameBits(m, literal));
}

TEST(RunStepFault, AFaultAlongYLeavesTheTaonsXAdvanced) {
  Model m = EmptyModel();
  m.Dt = 0.01L;
  PlaceTaon(m, 1, 0, 0, 0, 1, 1, 0.5L, 0.5L, 0.5L);
  // Straight above taon 1: nothing along x, an overflowing product along y.
  PlaceTaon(m, 2, 0, 0.5L, 0, 1e4932L, 1);
  const Model before = m;
  RunControls c{Formula::PE, false, false};
  const Outcome o = FaultOf(m, c);
  EXPECT_EQ(o.fault, std::optional<std::string>(OverflowMessage));
  EXPECT_EQ(m.NewV[1], before.NewV[1]);
  // The x axis is finished, its position stored, before y is evaluated: 0 + 0.5 * 0.01.
  EXPECT_EQ(m.NewX[1], before.NewX[1] + 0.5L * 0.01L);
  EXPECT_EQ(m.NewU[1], before.NewU[1]);
  EXPECT_EQ(m.NewY[1], before.NewY[1]);
  ExpectSameFaultAsLiteral(before, c, OverflowMessage);
}

TEST(RunStepFault, AFaultingUpdateStatementStoresNothingButWhatCameBeforeIt) {
  // Taon 1 at (2, 0, 0) under PE with taon 2 at the origin; closer than e, it is pushed along +x by
  // about 0.11 A.
  struct Case {
    const char* statement;
    long double A, dt, v;
    bool velocityStored;
  };
  // The largest number is about 1.19e4932. Row one multiplies about 1.1e3999 by 1e1000. Row two
  // adds about 0.11e4932 to 1.15e4932, giving 1.26e4932. In row three the new velocity of about
  // 1.1e3999 is finite and is stored, and only its product with a Dt of 1e4000 overflows.
  const Case cases[] = {
      {"a = acceleration * Dt", 1e4000L, 1e1000L, 0, false},
      {"v = Cool * v + a", 1, 1e4932L, 1.15e4932L, false},
      {"x = x + v * Dt", 1, 1e4000L, 1, true},
  };
  for (const Case& c : cases) {
    Model m = EmptyModel();
    m.Dt = c.dt;
    PlaceTaon(m, 1, 2, 0, 0, 1, 1, c.v);
    PlaceTaon(m, 2, 0, 0, 0, c.A, 1);
    const Model before = m;
    const RunControls controls{Formula::PE, false, false};
    const Outcome o = FaultOf(m, controls);
    EXPECT_EQ(o.fault, std::optional<std::string>(OverflowMessage)) << c.statement;
    // One comparison covers both expectations: a velocity that must have changed and one that must
    // not.
    EXPECT_EQ(m.NewV[1] != before.NewV[1], c.velocityStored) << c.statement;
    EXPECT_EQ(m.NewX[1], before.NewX[1]) << c.statement;
    ExpectSameFaultAsLiteral(before, controls, OverflowMessage);
  }
}

TEST(RunStepFault, InTheBlockadeXPassComesAfterTheFirstRangeIsCommitted) {
  Model m = LatticeMovingEverywhere();
  // Taons 42 and 46 share a position, but neither moves in the first range, so their distance is
  // first needed in the x pass.
  PlaceTaon(m, 46, m.DaoX[42], m.DaoY[42], m.DaoZ[42]);
  const Model before = m;
  RunControls c{Formula::PE, true, false};
  int count = 0;
  EXPECT_THROW(RunStep(m, count, c), FloatingPointFault);
  EXPECT_EQ(m.Time, 0);
  for (int i = 1; i <= 40; ++i) {
    EXPECT_NE(m.DaoX[i], before.DaoX[i]) << i;
    EXPECT_EQ(m.DaoX[i], m.NewX[i]) << i;
    EXPECT_EQ(m.ViewZ[i], m.NewZ[i]) << i;
  }
  // Taon 41 comes before the fault and has only its working value advanced; the x pass commits
  // nothing until it is complete.
  EXPECT_NE(m.NewX[41], before.NewX[41]);
  EXPECT_EQ(m.DaoX[41], before.DaoX[41]);
  EXPECT_EQ(m.NewX[42], before.NewX[42]);
  ExpectSameFaultAsLiteral(before, c, DivisionByZeroMessage);
}

TEST(RunStepFault, InThePairRuleKeepsTimeAndTheTaons) {
  Model m = EmptyModel();
  m.PairRemoval = true;
  m.PairRemovalDistance = 1;
  // Frozen by the blockade, so no law ever sees them; only the pair rule's difference overflows.
  PlaceTaon(m, 45, 1e4932L, 0, 0, 5, 1.5L);
  // The difference along x would be 2e4932, above the largest number of about 1.19e4932, although
  // each position is finite.
  PlaceTaon(m, 46, -1e4932L, 0, 0, 5, 1.5L);
  const Outcome o = FaultOf(m, {});
  EXPECT_EQ(o.fault, std::optional<std::string>(OverflowMessage));
  EXPECT_EQ(m.Time, 0);
  EXPECT_TRUE(m.DaoPresent[45] && m.DaoPresent[46]);
}

TEST(RunStepFault, NonFiniteInputCountsAsAFault) {
  Model m = EmptyModel();
  m.Dt = 0.01L;
  PlaceTaon(m, 1, 0, 0, 0);
  // Arithmetic on a quiet NaN need not raise a floating-point flag, yet the step must still report
  // it as an invalid operation.
  PlaceTaon(m, 2, std::nanl(""), 0, 0);
  EXPECT_EQ(FaultOf(m, {}).fault, std::optional<std::string>(InvalidOperationMessage));
}

}  // namespace
