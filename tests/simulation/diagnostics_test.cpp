#include "simulation/diagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "model/real_text.h"
#include "reference_step.h"
#include "simulation/acceleration_memo.h"
#include "simulation/fault.h"
#include "simulation/run_step.h"
#include "structures.h"

namespace {

// Equal taons at rest, with the given positions.
Model Taons(std::initializer_list<std::array<long double, 3>> points, long double A, long double B,
            long double dt) {
  Model m;
  m.SpiralMode = false;
  m.Dt = dt;
  int i = 0;
  for (const auto& p : points) {
    ++i;
    m.DaoPresent[i] = true;
    m.DaoA[i] = A;
    m.DaoB[i] = B;
    m.DaoX[i] = m.NewX[i] = p[0];
    m.DaoY[i] = m.NewY[i] = p[1];
    m.DaoZ[i] = m.NewZ[i] = p[2];
  }
  return m;
}

// The pair functions written out in double, apart from the code's own.
double HandF(Formula f, double B, double r) {
  switch (f) {
    case Formula::E:
      return -std::exp(-B / r);
    case Formula::PE:
      return std::pow(r, B / r);
    case Formula::PES: {
      const double u = 1.029 / B * r;
      return 0.637 * std::pow(u, 10 * (2.5 - std::pow(u, 20)) / u);
    }
  }
  return 0;
}

struct Law {
  Formula formula;
  const char* name;
  long double A, B, spacing;  // taons this far apart move, but stay in one piece for a while
  long double dt;             // a time step small for the law's steepness
};
// PES is steep where u = 1.029 r / B nears 1, and needs a time step ten times smaller.
const Law Laws[] = {{Formula::E, "E", 1, 1.5L, 1.2L, 0.002L},
                    {Formula::PE, "PE", 5, 1.5L, 2.7L, 0.002L},
                    {Formula::PES, "PES", 1, 1, 0.9L, 0.0002L}};

class EveryLaw : public ::testing::TestWithParam<Law> {};

TEST_P(EveryLaw, PotentialOfTwoTaonsIsThePairFunction) {
  const Law law = GetParam();
  const long double r = 0.5L * law.spacing + 0.3L;
  const Model m = Taons({{0, 0, 0}, {r, 0, 0}}, 2, law.B, 0.01L);
  const Diagnostics d = Diagnose(m, law.formula);
  ASSERT_TRUE(d.valid);
  // −½ (A F(r) + A F(r)) with A = 2
  EXPECT_NEAR(static_cast<double>(d.potential),
              -2 * HandF(law.formula, static_cast<double>(law.B), static_cast<double>(r)), 1e-12);
  EXPECT_EQ(d.kinetic, 0);
  EXPECT_EQ(d.centreX, r / 2);
}

// A square of four above a square of four, slightly out of line, and a pair.
Model Eight(const Law& law, long double dt) {
  const long double s = law.spacing;
  return Taons({{0, 0, 0},
                {s, 0.02L, 0},
                {0, s, 0.01L},
                {s, s, 0},
                {0.01L, 0, s},
                {s, 0, s},
                {0, s, s},
                {s, s - 0.02L, s}},
               law.A, law.B, dt);
}
Model Two(const Law& law, long double dt) {
  return Taons({{0, 0, 0}, {law.spacing * 1.1L, 0, 0}}, law.A, law.B, dt);
}

// The largest departure of the total from its start over `steps` steps, and the energy that
// changed hands: the potential at the start and the largest kinetic energy.
struct Drifted {
  long double drift = 0, scale = 0;
};
Drifted Drift(Model m, Formula f, int steps) {
  const Diagnostics start = Diagnose(m, f);
  Drifted out;
  long double kinetic = 0;
  int count = 0;
  for (int s = 0; s < steps; ++s) {
    RunStep(m, count, {f, false, false});
    const Diagnostics d = Diagnose(m, f);
    out.drift = std::max(out.drift, fabsl(d.total - start.total));
    kinetic = std::max(kinetic, d.kinetic);
  }
  out.scale = fabsl(start.potential) + kinetic;
  return out;
}

TEST_P(EveryLaw, TheTotalOfEqualTaonsStaysAndDriftsLessWithASmallerStep) {
  const Law law = GetParam();
  for (auto make : {Two, Eight}) {
    const Drifted coarse = Drift(make(law, law.dt), law.formula, 10000);
    EXPECT_LT(coarse.drift, 1e-2L * coarse.scale) << law.name;
    // Half the time step over the same span of time: the drift at least a third smaller.
    const Drifted finer = Drift(make(law, law.dt / 2), law.formula, 20000);
    EXPECT_LT(finer.drift, coarse.drift * 0.67L)
        << law.name << " " << static_cast<double>(coarse.drift);
  }
}

TEST_P(EveryLaw, WithCoolTheTotalNeverRises) {
  const Law law = GetParam();
  Model m = Eight(law, law.dt);
  long double last = Diagnose(m, law.formula).total;
  int count = 0;
  for (int s = 0; s < 10000; ++s) {
    RunStep(m, count, {law.formula, false, true});
    const long double now = Diagnose(m, law.formula).total;
    // Once the taons are nearly still, what is left of a step is rounding.
    ASSERT_LE(now, last + 1e-15L * fabsl(last)) << law.name << " step " << s + 1;
    last = now;
  }
}

INSTANTIATE_TEST_SUITE_P(Laws, EveryLaw, ::testing::ValuesIn(Laws),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Diagnostics, AccelerationsAreTheLawsOnesAndThereIsNoneWithoutTaons) {
  const Model none;
  const Diagnostics empty = Diagnose(none, Formula::PE);
  EXPECT_TRUE(empty.valid);
  EXPECT_EQ(empty.total, 0);
  EXPECT_EQ(empty.maxAcceleration, 0);

  Model m = Taons({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}, 5, 1.5L, 0.01L);
  m.DaoV[1] = 3;
  m.DaoW[2] = -1;
  const Diagnostics d = Diagnose(m, Formula::PE);
  long double worst = 0, squares = 0;
  for (int i = 1; i <= 3; ++i) {
    const long double ax = AccelerationX(m, i, Formula::PE), ay = AccelerationY(m, i, Formula::PE),
                      az = AccelerationZ(m, i, Formula::PE);
    const long double a = sqrtl(ax * ax + ay * ay + az * az);
    worst = std::max(worst, a);
    squares += a * a;
  }
  EXPECT_NEAR(static_cast<double>(d.maxAcceleration), static_cast<double>(worst), 1e-15);
  EXPECT_NEAR(static_cast<double>(d.rmsAcceleration), static_cast<double>(sqrtl(squares / 3)),
              1e-15);
  EXPECT_EQ(d.kinetic, (9.0L + 1.0L) / 2);
  EXPECT_EQ(d.meanV, 1);
  EXPECT_EQ(d.centreY, 1);
}

// Under PE two taons with B < 0 a thousandth apart pull at some 1E4507, a finite value whose
// square is not; their potential, −1000^1500, is finite too. Two taons whose pull is some
// 1E-4000 (E, B = 1E-4000 at r = 1) square it to 0.
TEST(Diagnostics, AccelerationsWhoseSquaresLeaveTheRangeStillHaveTheirSize) {
  const struct {
    const char* label;
    Formula formula;
    long double B, x2;
  } cases[] = {{"Huge", Formula::PE, -1.5L, 0.001L}, {"Tiny", Formula::E, 1e-4000L, 1}};
  for (const auto& c : cases) {
    const Model m = Taons({{0, 0, 0}, {c.x2, 0, 0}}, 1, c.B, 0.01L);
    const long double a = fabsl(AccelerationX(m, 1, c.formula));
    ASSERT_TRUE(std::isfinite(a) && a > 0) << c.label;
    const Diagnostics d = Diagnose(m, c.formula);
    EXPECT_TRUE(d.valid) << c.label;
    EXPECT_EQ(d.potential, -PairFunction(c.formula, c.B, c.x2)) << c.label;
    EXPECT_EQ(d.maxAcceleration, a) << c.label;
    EXPECT_EQ(d.rmsAcceleration, a) << c.label;
    EXPECT_EQ(UnrestOf(m, c.formula).acceleration, a) << c.label;
  }
}

bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

// The potential is the literal sum's, term for term in its order, and the accelerations kept
// for the next step are the literal ones, whatever the thread count, where B is shared by some
// taons, by none, with gaps among the present taons, and where only the potential overflows
// (A F(r) beyond the range where A F′(r) is not): then the row is invalid and nothing is kept.
TEST(Diagnostics, ThePotentialAndAccelerationsAreTheLiteralOnesBitForBit) {
  Model distinct = Lattice(1.5L, 1, 1.5L, 0.01L);
  for (int i = 1; i <= MaxTaons; ++i) distinct.DaoB[i] *= 1 + 0.001L * i;
  Model gaps = distinct;
  for (int i : {1, 2, 17, 30, 48}) gaps.DaoPresent[i] = false;
  gaps.DaoB[20] = gaps.DaoB[21];
  Model lone = EmptyModel();
  PlaceTaon(lone, 9, 1, 2, 3);
  Model overflowing = EmptyModel();
  PlaceTaon(overflowing, 1, 0, 0, 0, 0.9e4932L, 1.5L);
  PlaceTaon(overflowing, 2, 2.7L, 0.01L, 0, 0.9e4932L, 1.5L);
  const struct {
    const char* label;
    Model m;
  } structures[] = {{"Lattice", Lattice(1.5L, 1, 1.5L, 0.01L)},
                    {"DistinctB", distinct},
                    {"Gaps", gaps},
                    {"Three", ThreeTaons()},
                    {"Lone", lone},
                    {"Overflowing", overflowing}};
  int faulted = 0;
  for (const auto& s : structures)
    for (Formula f : {Formula::PE, Formula::E, Formula::PES})
      for (int threads : {1, 3, 0}) {
        const Model& m = s.m;
        const std::string label = std::string(s.label) + " law " +
                                  std::to_string(static_cast<int>(f)) + ", " +
                                  std::to_string(threads) + " threads";
        long double potential = 0;
        Accelerations literal;
        bool fault = false;
        try {
          potential = ReferencePotential(m, f);
          for (int i = 1; i <= MaxTaons; ++i) {
            if (!m.DaoPresent[i]) continue;
            literal.X[i] = ReferenceAcceleration(m, i, 0, f);
            literal.Y[i] = ReferenceAcceleration(m, i, 1, f);
            literal.Z[i] = ReferenceAcceleration(m, i, 2, f);
          }
        } catch (const FloatingPointFault&) {
          fault = true;
        }
        AccelerationMemo memo;
        const Diagnostics d = Diagnose(m, f, false, threads, &memo);
        const Accelerations* kept = memo.Find(m, f);
        if (fault) {
          ++faulted;
          EXPECT_FALSE(d.valid) << label;
          EXPECT_EQ(kept, nullptr) << label;
          continue;
        }
        ASSERT_TRUE(d.valid) << label;
        const auto pairs = PairDistances(m);
        EXPECT_EQ(d.minDistance, pairs.empty() ? std::numeric_limits<long double>::infinity()
                                               : pairs.front().distance)
            << label;
        EXPECT_TRUE(SameBits(d.potential, potential))
            << label << ": " << static_cast<double>(d.potential) << " for "
            << static_cast<double>(potential);
        ASSERT_NE(kept, nullptr) << label;
        for (int i = 1; i <= MaxTaons; ++i) {
          if (!m.DaoPresent[i]) continue;
          EXPECT_TRUE(SameBits(kept->X[i], literal.X[i])) << label << ", taon " << i;
          EXPECT_TRUE(SameBits(kept->Y[i], literal.Y[i])) << label << ", taon " << i;
          EXPECT_TRUE(SameBits(kept->Z[i], literal.Z[i])) << label << ", taon " << i;
        }
      }
  EXPECT_EQ(faulted, 3) << "the overflowing potential under PE, on every thread count";
  EXPECT_TRUE(std::isfinite(UnrestOf(overflowing, Formula::PE).acceleration));
}

TEST(Diagnostics, TwoTaonsAtOnePlaceGiveInvalidValuesNotAFault) {
  const Model m = Taons({{1, 1, 1}, {1, 1, 1}}, 5, 1.5L, 0.01L);
  const Diagnostics d = Diagnose(m, Formula::PE);
  EXPECT_FALSE(d.valid);
  EXPECT_TRUE(std::isnan(d.total));
}

// The shape's size, worked out by hand: the closest pair's distance and the root mean square
// distance from the centre, on both sweeps. Far apart and close together beyond where the
// squares hold (1E3000, 1E-3000), the laws meet a fault but the distances are still there.
TEST(Diagnostics, TheClosestPairAndTheRadiusOfGyrationAreTheShapes) {
  const long double inf = std::numeric_limits<long double>::infinity();
  Model gap = EmptyModel();
  PlaceTaon(gap, 1, 0, 0, 0);
  PlaceTaon(gap, 2, 0.1L, 0, 0);
  PlaceTaon(gap, 3, 0, 3, 0);
  gap.DaoPresent[2] = false;  // the closest, but absent
  Model lone = EmptyModel();
  PlaceTaon(lone, 7, 1, 2, 3);
  const struct {
    const char* label;
    Model m;
    long double closest, radius;
    bool valid;
  } cases[] = {
      {"None", EmptyModel(), inf, 0, true},
      {"Lone", lone, inf, 0, true},
      {"Pair", Taons({{0, 0, 0}, {3, 4, 0}}, 1, 1.5L, 0.01L), 5, 2.5L, true},
      {"Square", Taons({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, 1, 1.5L, 0.01L), 2, sqrtl(2),
       true},
      // Taons 1 and 2 are 3 apart, 2 and 3 4, 1 and 3 5: the centre is (2, 4/3, 0).
      {"Corner", Taons({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, 1, 1.5L, 0.01L), 3,
       sqrtl((4 + 16.0L / 9 + 1 + 16.0L / 9 + 1 + 64.0L / 9) / 3), true},
      {"Gap", gap, 3, 1.5L, true},
      {"OnePlace", Taons({{1, 1, 1}, {1, 1, 1}, {1, 3, 1}}, 1, 1.5L, 0.01L), 0,
       sqrtl((4.0L / 9 + 4.0L / 9 + 16.0L / 9) / 3), false},
      {"Far", Taons({{0, 0, 0}, {1e3000L, 0, 0}}, 1, 1.5L, 0.01L), 1e3000L, 5e2999L, false},
      {"Near", Taons({{0, 0, 0}, {0, 0, 1e-3000L}}, 1, 1.5L, 0.01L), 1e-3000L, 5e-3001L, false},
  };
  for (const auto& c : cases)
    for (int threads : {1, 3}) {
      const std::string label = std::string(c.label) + ", " + std::to_string(threads) + " threads";
      const Diagnostics d = Diagnose(c.m, Formula::PE, false, threads);
      EXPECT_EQ(d.valid, c.valid) << label;
      EXPECT_EQ(d.minDistance, c.closest) << label << ": " << static_cast<double>(d.minDistance);
      if (c.radius == 0) {
        EXPECT_EQ(d.gyrationRadius, 0) << label;
      } else {
        EXPECT_NEAR(static_cast<double>(d.gyrationRadius / c.radius), 1, 1e-15)
            << label << ": " << static_cast<double>(d.gyrationRadius);
      }
    }
}

// Positions and velocities near the largest extended real add up beyond it: the mean is still one.
TEST(Diagnostics, TheCentreAndRadiusOfTaonsFarOutAreNumbers) {
  constexpr long double Far = 1.1e4932L;
  Model m = Taons({{Far, 0, -Far}, {Far, 1, -Far}}, 1, 1.5L, 0.01L);
  m.DaoV[1] = m.DaoV[2] = -Far;
  for (int threads : {1, 3}) {
    const Diagnostics d = Diagnose(m, Formula::PE, false, threads);
    EXPECT_EQ(d.centreX, Far) << threads;
    EXPECT_EQ(d.centreY, 0.5L) << threads;
    EXPECT_EQ(d.centreZ, -Far) << threads;
    EXPECT_EQ(d.meanV, -Far) << threads;
    EXPECT_EQ(d.minDistance, 1) << threads;
    EXPECT_EQ(d.gyrationRadius, 0.5L) << threads << ": " << static_cast<double>(d.gyrationRadius);
  }
  // The centre is a third of the way from the pair at -Far to the taon at Far: that taon is 4/3
  // Far from it, beyond the range, while the radius is Far times the root of 8/9.
  const Model apart = Taons({{-Far, 0, 0}, {-Far, 1, 0}, {Far, 0, 0}}, 1, 1.5L, 0.01L);
  const Diagnostics d = Diagnose(apart, Formula::PE, false, 1);
  EXPECT_NEAR(static_cast<double>(d.gyrationRadius / (Far * sqrtl(8.0L / 9))), 1, 1e-15)
      << static_cast<double>(d.gyrationRadius);
}

// Sorted by distance, ties in the order of the taons, a distance that is not a number last,
// absent taons left out.
TEST(Diagnostics, PairDistancesComeClosestFirst) {
  Model m = EmptyModel();
  PlaceTaon(m, 2, 0, 0, 0);
  PlaceTaon(m, 5, 0, 0, 2);
  PlaceTaon(m, 9, 0, 1, 0);
  PlaceTaon(m, 11, 0, 0, -1);
  PlaceTaon(m, 20, std::numeric_limits<long double>::quiet_NaN(), 0, 0);
  PlaceTaon(m, 30, 0, 0, 0.5L);
  m.DaoPresent[30] = false;
  const std::vector<PairDistance> pairs = PairDistances(m);
  const struct {
    int i, j;
    long double r;
  } expected[] = {{2, 9, 1}, {2, 11, 1},       {9, 11, sqrtl(2)},
                  {2, 5, 2}, {5, 9, sqrtl(5)}, {5, 11, 3}};
  ASSERT_EQ(pairs.size(), 10u);
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    EXPECT_EQ(pairs[k].i, expected[k].i) << k;
    EXPECT_EQ(pairs[k].j, expected[k].j) << k;
    EXPECT_EQ(pairs[k].distance, expected[k].r) << k;
  }
  for (std::size_t k = std::size(expected); k < pairs.size(); ++k) {
    EXPECT_TRUE(std::isnan(pairs[k].distance)) << k;
    EXPECT_EQ(pairs[k].j, 20) << k;
  }
}

TEST(Diagnostics, CsvRowsReadBackToTheSameValues) {
  Diagnostics d;
  d.step = 12;
  d.time = 0.12L;
  d.kinetic = 1.0L / 3;
  d.potential = -1e-4000L;
  const std::string row = DiagnosticsCsvRow(d);
  EXPECT_EQ(row.substr(0, 3), "12,");
  const std::size_t third = row.find(',', row.find(',') + 1);
  const long double kinetic = strtold(row.c_str() + third + 1, nullptr);
  EXPECT_EQ(std::memcmp(&kinetic, &d.kinetic, 10), 0) << row;
  EXPECT_NE(row.find("-1e-4000"), std::string::npos) << row;
  d.minDistance = std::numeric_limits<long double>::infinity();
  d.gyrationRadius = 2.0L / 3;
  const std::string header = DiagnosticsCsvHeader();
  EXPECT_EQ(std::count(header.begin(), header.end(), ','), 11);
  // The columns added last, so that a reader by index keeps its own.
  EXPECT_EQ(header.substr(0, header.find(",min_distance")),
            "step,time,kinetic,potential,total,max_acceleration,rms_acceleration,centre_x,"
            "centre_y,centre_z");
  EXPECT_EQ(header.substr(header.rfind(",min_distance")), ",min_distance,radius_of_gyration");
  const std::string row2 = DiagnosticsCsvRow(d);
  EXPECT_EQ(std::count(row2.begin(), row2.end(), ','), 11);
  EXPECT_EQ(row2.substr(row2.rfind(",inf,")), ",inf," + ShortestText(2.0L / 3)) << row2;
}

// With Blockade, taons 41 to 44 move along x alone and 45 to 48 not at all: what they feel
// or carry along the other axes is no unrest, since no step can change it, and the diagnostics'
// accelerations leave it out too.
TEST(Diagnostics, UnrestCountsOnlyTheAxesThatMove) {
  Model m = Taons({}, 1, 1.5L, 0.01L);
  auto place = [&m](int i, long double x, long double y, long double v, long double u) {
    m.DaoPresent[i] = true;
    m.DaoA[i] = 1;
    m.DaoB[i] = 1.5L;
    m.DaoX[i] = m.NewX[i] = x;
    m.DaoY[i] = m.NewY[i] = y;
    m.DaoV[i] = v;
    m.DaoU[i] = u;
  };
  place(44, 0, 0, 0, 0.5L);  // pulled and moving along y only
  place(45, 0, 2, 0.25L, 0);
  const Unrest all = UnrestOf(m, Formula::PE, false);
  EXPECT_GT(all.acceleration, 0.01L);
  EXPECT_EQ(all.speed, 0.5L);
  const Unrest held = UnrestOf(m, Formula::PE, true);
  EXPECT_EQ(held.acceleration, 0);
  EXPECT_EQ(held.speed, 0);
  EXPECT_TRUE(IsSettled(held, 1e-300L));
  // The diagnostics show what the settled check sees.
  EXPECT_EQ(Diagnose(m, Formula::PE, true).maxAcceleration, 0);
  EXPECT_EQ(Diagnose(m, Formula::PE, false).maxAcceleration, all.acceleration);

  place(44, 0, 0, -0.125L, 0.5L);  // along x, 44 moves and is pulled
  place(45, 2, 0, 0.25L, 0);
  const Unrest along = UnrestOf(m, Formula::PE, true);
  EXPECT_GT(along.acceleration, 0.01L);
  EXPECT_EQ(along.speed, 0.125L);
  const Diagnostics d = Diagnose(m, Formula::PE, true);
  EXPECT_EQ(d.maxAcceleration, along.acceleration);
  EXPECT_EQ(d.rmsAcceleration, along.acceleration) << "the mean over the one taon that moves";
  EXPECT_FALSE(IsSettled({0, 0.125L}, 0.1L)) << "moving is not settled, pulled or not";
  EXPECT_FALSE(IsSettled({std::numeric_limits<long double>::quiet_NaN(), 0}, 1)) << "a fault";
}

}  // namespace
