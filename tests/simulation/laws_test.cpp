/*
 * Checks the pair laws from several sides: against numerical slopes, hand-worked values,
 * symmetries and faulty inputs. A typical test places a few taons in an empty Model, asks an axis
 * function for the acceleration of one of them and compares. The axis functions, once checked this
 * way, become the yardstick for ComputeAccelerations, whose results must match theirs exactly.
 * Faults show in two ways: an axis function throws, while the sweep leaves flags raised, so a
 * caller has to clear the flags before a sweep and read them after it.
 */
#include "simulation/laws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "simulation/fault.h"
#include "structures.h"

namespace {

// A law added here enters the loops below, but PairFunction and NameOf need a branch for it too:
// NameOf calls anything it does not know "PES".
constexpr Formula AllFormulas[] = {Formula::PE, Formula::E, Formula::PES};

const char* NameOf(Formula f) {
  return f == Formula::PE ? "PE" : f == Formula::E ? "E" : "PES";
}

using AccelerationFn = long double (*)(const Model&, int, Formula);
constexpr AccelerationFn Axes[] = {AccelerationX, AccelerationY, AccelerationZ};

// The pair functions, for checking each law against the derivative of its F.
long double PairFunction(Formula f, long double B, long double r) {
  // The tests expect an acceleration of A * n * dF/dr. For PE that slope is r^(B/r) * B/r^2 * (1 -
  // ln r), for E it is -B/r^2 * exp(-B/r).
  switch (f) {
    case Formula::E:
      return -std::exp(-B / r);
    case Formula::PE:
      return std::pow(r, B / r);
    case Formula::PES: {
      const long double u = 1.029L * r / B;
      return 0.637L * std::pow(u, 10 * (2.5L - std::pow(u, 20.0L)) / u);
    }
  }
  // Reached only by a value outside the three laws; it gives the function a return on that path.
  return 0;
}

TEST(Power, IsExpOfExponentTimesLnBaseWithNoShortcuts) {
  // The comparison is exact on purpose: base 1, exponent 0 and whole exponents must also go
  // through the logarithm, since a shortcut for them could change the last bits.
  for (long double base : {0.5L, 1.0L, 2.0L, 2.718281828459045L, 1e-300L, 37.5L})
    for (long double exponent : {-2.0L, -1.0L, 0.0L, 0.5L, 18.0L, 20.0L})
      EXPECT_EQ(Power(base, exponent), expl(exponent * logl(base))) << base << "^" << exponent;
  // Through the logarithm, an integer power is not exact: 3^2 comes out a hair off 9.
  EXPECT_NE(Power(3, 2), 9.0L);
  EXPECT_NEAR(static_cast<double>(Power(3, 2)), 9.0, 1e-15);
}

TEST(Laws, EachPairTermIsAtimesNtimesTheDerivativeOfItsPairFunction) {
  struct Case {
    Formula f;
    long double B;
    long double r;
  };
  const Case cases[] = {
      {Formula::E, 1.5L, 0.8L},   {Formula::E, 0.7L, 3.0L},   {Formula::PE, 1.5L, 0.6L},
      {Formula::PE, 1.0L, 4.0L},  {Formula::PE, 2.0L, 1.3L},  {Formula::PES, 1.5L, 1.2L},
      {Formula::PES, 1.5L, 1.5L}, {Formula::PES, 2.0L, 1.9L},
  };
  for (const Case& c : cases) {
    const long double A = 0.75L;
    // Along a diagonal, so that all three n are 1/sqrt(3).
    const long double s = c.r / sqrtl(3);
    // Taon 1 is the one pulled and taon 2, at the origin, acts on it. With s = r / sqrt(3) on each
    // axis the distance is sqrt(3 * s^2) = r.
    Model m = EmptyModel();
    PlaceTaon(m, 1, s, s, s);
    PlaceTaon(m, 2, 0, 0, 0, A, c.B);
    // The step grows with r, so it stays small beside both the nearest and the farthest case.
    // Taking the difference on both sides of r cancels the first-order error.
    const long double h = 1e-6L * c.r;
    const long double slope =
        (PairFunction(c.f, c.B, c.r + h) - PairFunction(c.f, c.B, c.r - h)) / (2 * h);
    const long double expected = A * slope / sqrtl(3);
    for (AccelerationFn axis : Axes) {
      const long double got = axis(m, 1, c.f);
      // The tolerance is relative, because the slopes differ in size from case to case; the tiny
      // added constant keeps it above zero.
      EXPECT_NEAR(static_cast<double>(got), static_cast<double>(expected),
                  1e-7 * std::fabs(static_cast<double>(expected)) + 1e-300)
          << NameOf(c.f) << " B=" << static_cast<double>(c.B) << " r=" << static_cast<double>(c.r);
    }
  }
}

TEST(Laws, HandValuesAlongX) {
  // i at (r, 0, 0), j at the origin with A = 2, B = 1.
  struct Case {
    Formula f;
    long double r;
    double expected;
  };
  // E at r = 1: the slope is -exp(-1), times A = 2 gives about -0.736. PE at r = 2: B/r^2 = 0.25,
  // A = 2, 2^(1/2) = 1.414 and 1 - ln 2 = 0.307 multiply to about 0.217.
  const Case cases[] = {
      {Formula::E, 1, -2 * std::exp(-1.0)},
      {Formula::PE, 2, 0.25 * 2 * std::sqrt(2.0) * (1 - std::log(2.0))},
  };
  for (const Case& c : cases) {
    Model m = EmptyModel();
    PlaceTaon(m, 1, c.r, 0, 0);
    PlaceTaon(m, 2, 0, 0, 0, 2, 1);
    EXPECT_NEAR(static_cast<double>(AccelerationX(m, 1, c.f)), c.expected, 1e-15) << NameOf(c.f);
  }
}

TEST(Laws, LoneTaonAbsentTaonsAndTheTaonItselfExertNothing) {
  for (Formula f : AllFormulas) {
    Model m = EmptyModel();
    PlaceTaon(m, 7, 0.3L, -0.2L, 0.9L, 5, 1.5L);
    // Absent taons with values that would fault if they counted: one at the same place.
    PlaceTaon(m, 3, 0.3L, -0.2L, 0.9L, 5, 1.5L);
    PlaceTaon(m, 9, 1, 1, 1, 5, -1);
    m.DaoPresent[3] = m.DaoPresent[9] = false;
    for (AccelerationFn axis : Axes) EXPECT_EQ(axis(m, 7, f), 0.0L) << NameOf(f);
  }
}

// Presence is asked of the acting taon, not of the one acted on, so leaving out absent targets is
// up to the caller.
TEST(Laws, AnAbsentTaonIsStillPulledWhenAsked) {
  Model m = EmptyModel();
  PlaceTaon(m, 1, 1, 0, 0);
  PlaceTaon(m, 2, 0, 0, 0);
  m.DaoPresent[1] = false;
  EXPECT_NE(AccelerationX(m, 1, Formula::PE), 0.0L);
}

TEST(Laws, ZeroAContributesNothingAndZeroBNothingUnderEAndPE) {
  for (Formula f : AllFormulas) {
    Model m = EmptyModel();
    PlaceTaon(m, 1, 0.4L, 0.5L, -0.3L);
    PlaceTaon(m, 2, 0, 0, 0, 0, 1.5L);  // A = 0
    for (AccelerationFn axis : Axes) EXPECT_EQ(axis(m, 1, f), 0.0L) << NameOf(f);
  }
  // PES is left out because it divides by B: there B = 0 is a fault, covered by PESZeroB below. E
  // and PE merely have B as a factor.
  for (Formula f : {Formula::PE, Formula::E}) {
    Model m = EmptyModel();
    PlaceTaon(m, 1, 0.4L, 0.5L, -0.3L);
    PlaceTaon(m, 2, 0, 0, 0, 5, 0);  // B = 0
    for (AccelerationFn axis : Axes) EXPECT_EQ(axis(m, 1, f), 0.0L) << NameOf(f);
  }
}

TEST(Laws, PETermChangesSignAtEulersNumber) {
  // The constant is cut off after sixteen digits, so 1 - ln r is not exactly zero there and the
  // last check allows a small remainder.
  const long double e = 2.718281828459045L;
  auto along = [](long double r) {
    Model m = EmptyModel();
    PlaceTaon(m, 1, r, 0, 0);
    PlaceTaon(m, 2, 0, 0, 0, 2, 1.5L);
    return AccelerationX(m, 1, Formula::PE);
  };
  EXPECT_GT(along(e - 0.1L), 0) << "closer than e: pushed away from j";
  EXPECT_LT(along(e + 0.1L), 0) << "farther than e: pulled towards j";
  EXPECT_LT(fabsl(along(e)), 1e-15L);
}

TEST(Laws, ETermAlwaysPullsForPositiveAB) {
  for (long double r : {0.05L, 0.5L, 2.0L, 30.0L}) {
    Model m = EmptyModel();
    PlaceTaon(m, 1, r, 0, 0);
    PlaceTaon(m, 2, 0, 0, 0, 2, 1.5L);
    // Taon 1 lies on the positive side of j, so a negative x acceleration points towards it. At r
    // = 0.05 the factor exp(-30) is tiny but not zero, so the strict comparison still holds.
    EXPECT_LT(AccelerationX(m, 1, Formula::E), 0) << static_cast<double>(r);
  }
}

TEST(Laws, AxisWithEqualCoordinatesGetsNothingAndSwappingFlipsEverySign) {
  for (Formula f : AllFormulas) {
    Model m = EmptyModel();
    PlaceTaon(m, 1, 0.9L, 0.25L, 1.1L, 3, 1.5L);
    PlaceTaon(m, 2, 0.9L, -0.5L, 0.2L, 3, 1.5L);
    EXPECT_EQ(AccelerationX(m, 1, f), 0.0L) << NameOf(f);
    Model swapped = EmptyModel();
    PlaceTaon(swapped, 1, 0.9L, -0.5L, 0.2L, 3, 1.5L);
    PlaceTaon(swapped, 2, 0.9L, 0.25L, 1.1L, 3, 1.5L);
    // Equality can be exact because swapping only negates the differences: their squares, and so
    // r, keep their bits, and both taons share the same A and B. On x this compares 0 with -0,
    // which count as equal.
    for (AccelerationFn axis : Axes) EXPECT_EQ(axis(swapped, 1, f), -axis(m, 1, f)) << NameOf(f);
  }
}

TEST(Laws, OwnParametersDoNotMatter) {
  for (Formula f : AllFormulas) {
    Model m = EmptyModel();
    PlaceTaon(m, 1, 0.9L, 0.25L, 1.1L, 3, 1.5L);
    PlaceTaon(m, 2, 0.1L, -0.5L, 0.2L, 2, 1.7L);
    Model other = m;
    other.DaoA[1] = -40;
    other.DaoB[1] = 0;  // would fault under PES if it were used
    for (AccelerationFn axis : Axes) EXPECT_EQ(axis(other, 1, f), axis(m, 1, f)) << NameOf(f);
  }
}

TEST(Laws, TermsAddInIncreasingOrderOfTheActingTaon) {
  // The sum is not associative; the order is part of the result.
  Model m = EmptyModel();
  PlaceTaon(m, 1, 0, 0, 0);
  PlaceTaon(m, 2, 0.6L, 0.1L, 0, 3, 1.5L);
  PlaceTaon(m, 5, -1.3L, 0.2L, 0.4L, 1e-3L, 1.2L);
  PlaceTaon(m, 9, 2.2L, -0.7L, 0.1L, 7, 1.4L);
  // Each copy keeps one acting taon. C++ adds the three results from left to right, which repeats
  // the order 2, 5, 9.
  Model two = m, five = m, nine = m;
  two.DaoPresent[5] = two.DaoPresent[9] = false;
  five.DaoPresent[2] = five.DaoPresent[9] = false;
  nine.DaoPresent[2] = nine.DaoPresent[5] = false;
  const long double expected = AccelerationX(two, 1, Formula::PE) +
                               AccelerationX(five, 1, Formula::PE) +
                               AccelerationX(nine, 1, Formula::PE);
  EXPECT_EQ(AccelerationX(m, 1, Formula::PE), expected);
}

// One thread is the plain case; 7 does not divide 48, so an even split of the full range is
// impossible.
constexpr int ThreadCounts[] = {1, 2, 3, 4, 7};

TEST(Laws, OneSweepGivesTheSameBitsAsTheAxisOperationsOnEveryThreadCount) {
  for (Formula f : AllFormulas) {
    Model m = Lattice(1.5L, 1, 1.5L, 0.01L);
    // Absent taons inside the swept ranges: 6 in the first two, 41 at the very start of the x-only
    // one.
    m.DaoPresent[6] = m.DaoPresent[41] = false;
    // With 48 taons, 1 to 40 and then 41 to 44 on x alone are the ranges of a step under blockade.
    // The last range holds a single taon, fewer than most of the thread counts.
    for (auto [first, last, xOnly] : {std::tuple{1, 48, false},
                                      {1, 40, false},
                                      {41, 44, true},
                                      {7, 12, false},
                                      {48, 48, false}}) {
      for (int threads : ThreadCounts) {
        Accelerations acc;
        acc.X[5] = acc.Y[45] = 7;  // left alone by the ranges that leave them out
        ComputeAccelerations(m, first, last, xOnly, f, &acc, threads);
        for (int i = first; i <= last; ++i) {
          // Nothing is asked of the values at an absent taon.
          if (!m.DaoPresent[i]) continue;
          // Clang before 16 captures no structured binding by itself.
          const auto where = [&, first = first, last = last] {
            return testing::Message() << NameOf(f) << " taon " << i << ", " << threads
                                      << " threads, range " << first << " to " << last;
          };
          EXPECT_EQ(acc.X[i], AccelerationX(m, i, f)) << where();
          if (xOnly) continue;
          EXPECT_EQ(acc.Y[i], AccelerationY(m, i, f)) << where();
          EXPECT_EQ(acc.Z[i], AccelerationZ(m, i, f)) << where();
        }
        // Read as "if the range starts after 5, the 7 must still be there"; the next line does the
        // same for ranges ending before 45. The range 41 to 44 tests both.
        EXPECT_TRUE(first <= 5 || acc.X[5] == 7) << "taon 5 was outside the range";
        EXPECT_TRUE(last >= 45 || acc.Y[45] == 7) << "taon 45 was outside the range";
      }
    }
  }
}

// ---- Faults -------------------------------------------------------------------------------

struct FaultCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  Formula formula;
  long double A, B;     // of taon 2, which acts on taon 1
  long double x, y, z;  // of taon 1; taon 2 sits at the origin
  const char* message;
};

// A zero A must not skip the term: those rows still fault. The overflow rows pass the long double
// limit of about exp(11356): exp(1 / 1e-5) is exp(100000), (1e-5)^(-100000) is about exp(1151293),
// and 2^50000 is beyond 2^16384. A negative B under PES asks for the logarithm of a negative
// number.
const FaultCase FaultCases[] = {
    {"SamePlacePE", Formula::PE, 5, 1.5L, 0, 0, 0, DivisionByZeroMessage},
    {"SamePlaceE", Formula::E, 5, 1.5L, 0, 0, 0, DivisionByZeroMessage},
    {"SamePlacePES", Formula::PES, 5, 1.5L, 0, 0, 0, DivisionByZeroMessage},
    {"SamePlaceWithZeroA", Formula::PE, 0, 1.5L, 0, 0, 0, DivisionByZeroMessage},
    {"PESZeroB", Formula::PES, 5, 0, 0.5L, 0.2L, 0, DivisionByZeroMessage},
    {"PESZeroBWithZeroA", Formula::PES, 0, 0, 0.5L, 0.2L, 0, DivisionByZeroMessage},
    {"PESNegativeB", Formula::PES, 5, -1.5L, 0.5L, 0.2L, 0, InvalidOperationMessage},
    {"ENegativeBAtSmallR", Formula::E, 5, -1, 1e-5L, 0, 0, OverflowMessage},
    {"PENegativeBBelowOne", Formula::PE, 5, -1, 1e-5L, 0, 0, OverflowMessage},
    {"PEHugeBOverR", Formula::PE, 5, 1e5L, 2, 0, 0, OverflowMessage},
};

class LawFault : public testing::TestWithParam<FaultCase> {};

TEST_P(LawFault, EveryAxisThrowsTheFault) {
  const FaultCase& c = GetParam();
  Model m = EmptyModel();
  PlaceTaon(m, 1, c.x, c.y, c.z);
  PlaceTaon(m, 2, 0, 0, 0, c.A, c.B);
  // In the rows with y = z = 0 those axes have a direction factor of 0, yet the fault must be
  // thrown there too, with the same message.
  for (AccelerationFn axis : Axes) {
    try {
      axis(m, 1, c.formula);
      ADD_FAILURE() << "no fault";
    } catch (const FloatingPointFault& e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_STREQ(FaultMessage(e.kind), c.message);
    }
  }
}

TEST_P(LawFault, TheSweepRaisesAFlagOnEveryThreadCount) {
  const FaultCase& c = GetParam();
  Model m = EmptyModel();
  PlaceTaon(m, 1, c.x, c.y, c.z);
  PlaceTaon(m, 2, 0, 0, 0, c.A, c.B);
  for (int threads : ThreadCounts) {
    Accelerations acc;
    // Flags stay raised until cleared; without this, a fault from the previous thread count would
    // make the check pass.
    ClearFaultFlags();
    ComputeAccelerations(m, 1, 1, false, c.formula, &acc, threads);
    EXPECT_TRUE(FaultFlagsRaised()) << threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LawFault, testing::ValuesIn(FaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Laws, UnderflowPassesSilently) {
  // exp(−B / r) with B / r = 20000 is far below the smallest denormal.
  Model m = EmptyModel();
  PlaceTaon(m, 1, 1e-4L, 0, 0);
  PlaceTaon(m, 2, 0, 0, 0, 5, 2);
  // A fault would throw out of this call, so the test also shows that underflow does not count as
  // one. The factors r^-2 = 1e8 and A * B = 10 are far too small to lift the result above zero.
  EXPECT_EQ(AccelerationX(m, 1, Formula::E), 0.0L);
}

}  // namespace
