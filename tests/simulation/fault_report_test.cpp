#include "simulation/fault_report.h"

#include <gtest/gtest.h>

#include <limits>

#include "simulation/fault.h"
#include "simulation/laws.h"
#include "simulation/pair_rule.h"
#include "simulation/run_step.h"
#include "structures.h"

namespace {

FloatingPointFault FaultAt(int taon, int source) {
  FloatingPointFault fault(FaultKind::DivisionByZero);
  fault.taon = taon;
  fault.source = source;
  return fault;
}

TEST(FaultReport, SaysInWhichStepAndWhyAsFarAsTheStateShows) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const struct {
    const char* label;
    Formula formula;
    long double x2, b2;  // taon 2's X and B; taon 1 lies at the origin
    int taon, source;
    const char* detail;
  } cases[] = {
      {"OnePosition", Formula::PE, 0, 1, 2, 1, ": taons 1 and 2 are at one position"},
      {"ZeroBUnderPES", Formula::PES, 2, 0, 1, 2,
       ": taon 2 has B = 0, by which PES-Gravons divides"},
      {"ZeroBUnderPE", Formula::PE, 2, 0, 1, 2,
       ", in the pull of taon 2 on taon 1 at a distance of 2"},
      {"NegativeBUnderPES", Formula::PES, 2, -1, 1, 2,
       ": taon 2 has B below 0, and PES-Gravons takes the logarithm of 1.029 r / B"},
      {"NotANumber", Formula::PES, nan, 0, 1, 2, ": taon 2's X is NAN"},
      // The law's r² underflows to 0 or overflows, of positions that are finite and apart.
      {"TooCloseToSquare", Formula::E, 1e-4000L, 1, 1, 2,
       ", in the pull of taon 2 on taon 1 at a distance of 1E-4000, too small to square"},
      {"TooFarToSquare", Formula::PE, -3e4000L, 1, 1, 2,
       ", in the pull of taon 2 on taon 1 at a distance of 3E4000, too large to square"},
      // A B that dwarfs r: the u whose logarithm PES takes is 0, which named no cause.
      {"UTooSmallUnderPES", Formula::PES, 1e-1000L, 1e4000L, 1, 2,
       ", in the pull of taon 2 on taon 1 at a distance of 1E-1000, where u = 1.029 r / B is too "
       "small to tell from 0, and PES-Gravons takes its logarithm"},
      {"Motion", Formula::PE, 2, 1, 2, 0, ", in the motion of taon 2"},
      {"NowhereKnown", Formula::PE, 2, 1, 0, 0, ""},
  };
  for (const auto& c : cases) {
    Model m = EmptyModel();
    PlaceTaon(m, 1, 0, 0, 0);
    PlaceTaon(m, 2, c.x2, 0, 0, 1, c.b2);
    const FloatingPointFault fault = FaultAt(c.taon, c.source);
    EXPECT_EQ(FaultDetail(fault, m, c.formula, '.'), c.detail) << c.label;
    EXPECT_EQ(FaultReport(fault, m, c.formula, 7, '.'),
              std::string("Floating point division by zero in step 7") + c.detail + ".")
        << c.label;
    EXPECT_EQ(FaultLine(fault, m, c.formula, 7, '.'),
              std::string("step 7: Floating point division by zero") + c.detail)
        << c.label;
  }
}

// An overflow names the power of the law whose exponent exp cannot take, where there is one.
TEST(FaultReport, AnOverflowNamesThePowerBeyondTheLargestNumber) {
  const struct {
    const char* label;
    Formula formula;
    long double x2, b2;  // taon 2's X and B; taon 1 lies at the origin
    const char* where;   // what follows ", in the pull of taon 2 on taon 1 at a distance of …"
  } cases[] = {
      {"NegativeBUnderE", Formula::E, 1e-4L, -1.5L,
       "0.0001, where exp(−B / r) = exp(15000) is beyond the largest number, about 1.19E4932"},
      {"HugeBUnderPE", Formula::PE, 2, 1e6L,
       "2, where r^(B / r) = exp(346573.590279973) is beyond the largest number, about 1.19E4932"},
      {"TinyBUnderPES", Formula::PES, 2, 1e-300L,
       "2, where u = 1.029 r / B = 2.058E300 and u^20 = exp(13829.9452507125) is beyond the "
       "largest number, about 1.19E4932"},
      {"DenormalBUnderPES", Formula::PES, 2, 1e-4940L,
       "2, where 1.029 / B is beyond the largest number, about 1.19E4932"},
      // A B near either end of the range: a quotient of it, which named no cause.
      {"BOf205Point8OverBUnderPES", Formula::PES, 2, 1e-4931L,
       "2, where 205.8 / B is beyond the largest number, about 1.19E4932"},
      {"UBeyondUnderPES", Formula::PES, 1e1000L, 1e-4000L,
       "1E1000, where u = 1.029 r / B is beyond the largest number, about 1.19E4932"},
      {"HugeBUnderPES", Formula::PES, 2, 1e4932L,
       "2, where (0.1029 / B)^−1 = exp(11358.6236762828) is beyond the largest number, about "
       "1.19E4932"},
      {"CloseUnderEveryLaw", Formula::E, 1e-2470L, 1.5L,
       ", where r^−2 = exp(11374.7703593906) is beyond the largest number, about 1.19E4932"},
      // B / r itself beyond the range, which read "exp(INF)" or named no cause at all.
      {"QuotientBeyondUnderPE", Formula::PE, 0.5L, 1e4932L,
       "0.5, where B / r is beyond the largest number, about 1.19E4932"},
      {"NegativeQuotientBeyondUnderPE", Formula::PE, 0.5L, -1e4932L,
       "0.5, where −B / r is beyond the largest number, about 1.19E4932"},
      {"QuotientBeyondUnderE", Formula::E, 1e-1000L, 1e4000L,
       "1E-1000, where B / r is beyond the largest number, about 1.19E4932"},
      {"NegativeQuotientBeyondUnderE", Formula::E, 1e-1000L, -1e4000L,
       "1E-1000, where −B / r is beyond the largest number, about 1.19E4932"},
      // B too large for a product of K or H, which named no cause: K's first, or, further
      // apart, where r^−2 makes K smaller, H's.
      {"HugeBInKUnderPES", Formula::PES, 2, 1e4929L,
       "2, where (0.1029 / B)^−1 · r^−2 · G · (1 − ln u) is beyond the largest number, about "
       "1.19E4932"},
      {"HugeBInHUnderPES", Formula::PES, 11, 1e4928L,
       "11, where H · ln u is beyond the largest number, about 1.19E4932"},
      // Every power within the range, and the term's A · B beyond it before the factor that
      // would make it small, which named no cause.
      {"TermUnderE", Formula::E, 0.9L, 1e4932L,
       "0.9, where r^−2 · n · A · B is beyond the largest number, about 1.19E4932"},
      {"TermUnderPE", Formula::PE, -0.9L, 1e4932L,
       "0.9, where r^−2 · n · A · B is beyond the largest number, about 1.19E4932"},
      {"NoPowerBeyond", Formula::PE, 2, 1.5L, "2"},
  };
  for (const auto& c : cases) {
    Model m = EmptyModel();
    PlaceTaon(m, 1, 0, 0, 0);
    PlaceTaon(m, 2, c.x2, 0, 0, 1, c.b2);
    FloatingPointFault fault(FaultKind::Overflow);
    fault.taon = 1;
    fault.source = 2;
    const std::string detail = FaultDetail(fault, m, c.formula, '.');
    const std::string where = c.where;
    ASSERT_GE(detail.size(), where.size()) << c.label;
    EXPECT_EQ(detail.substr(detail.size() - where.size()), where) << c.label << ": " << detail;
    EXPECT_EQ(detail.rfind(", in the pull of taon 2 on taon 1 at a distance of ", 0), 0) << c.label;
  }
}

// Pulls each within the range whose sum leaves it, which named no cause; a taon that is not
// present adds nothing.
TEST(FaultReport, AnOverflowOfTheSumOfThePullsSaysSo) {
  const struct {
    Formula formula;
    long double A;  // of the pulling taons 2, 4 and 5, about a distance of 1 along y
    int source;     // the pull whose sum overflows
  } cases[] = {
      {Formula::E, 1.1e4932L, 5}, {Formula::PE, 0.7e4932L, 4}, {Formula::PES, 0.15e4932L, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.formula));
    Model m = EmptyModel();
    PlaceTaon(m, 1, 0, 0, 0);
    for (int k = 2; k <= 5; ++k) PlaceTaon(m, k, 0, 1 + 0.001L * k, 0, c.A, 1);
    m.DaoPresent[3] = false;
    ASSERT_NO_THROW(AccelerationX(m, 1, c.formula));
    try {
      AccelerationY(m, 1, c.formula);
      ADD_FAILURE() << "no fault";
    } catch (const FloatingPointFault& fault) {
      ASSERT_EQ(fault.source, c.source);
      EXPECT_EQ(FaultDetail(fault, m, c.formula, '.'),
                ", in the pull of taon " + std::to_string(c.source) +
                    " on taon 1 at a distance of 1.00" + std::to_string(c.source) +
                    ", where the sum of the pulls on taon 1 along y is beyond the largest number, "
                    "about 1.19E4932");
    }
  }
}

// A fault is told by its kind, whatever its words: one told again whole, as the session throws
// it, is still an overflow whose power is named.
TEST(FaultReport, AFaultToldAgainIsToldByItsKind) {
  Model m = EmptyModel();
  PlaceTaon(m, 1, 0, 0, 0);
  PlaceTaon(m, 2, 2, 0, 0, 1, 1e6L);
  FloatingPointFault fault(FaultKind::Overflow);
  fault.taon = 1;
  fault.source = 2;
  const FloatingPointFault told(fault, FaultReport(fault, m, Formula::PE, 3, '.'));
  EXPECT_EQ(FaultDetail(told, m, Formula::PE, '.'), FaultDetail(fault, m, Formula::PE, '.'));
  EXPECT_NE(FaultDetail(told, m, Formula::PE, '.').find("r^(B / r)"), std::string::npos);
  // Nor does either sentence repeat the words it was told in.
  EXPECT_EQ(FaultReport(told, m, Formula::PE, 3, '.'), told.what());
  EXPECT_EQ(FaultLine(told, m, Formula::PE, 3, '.'), FaultLine(fault, m, Formula::PE, 3, '.'));
}

// A time step or a velocity that a file brought as NAN or INF is named, not only the taon moved.
TEST(FaultReport, AMotionNamesTheValueNoArithmeticCanTake) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  const struct {
    const char* label;
    long double dt, u2;  // the time step and taon 2's U
    const char* detail;
  } cases[] = {
      {"NotANumberTimeStep", nan, 0, ": the time step dt is NAN"},
      {"InfiniteTimeStep", -inf, inf, ": the time step dt is -INF"},
      {"InfiniteVelocity", 0.01L, inf, ": taon 2's U is INF"},
      {"HugeButFinite", 1e4000L, 1e4000L, ", in the motion of taon 2"},
  };
  for (const auto& c : cases) {
    Model m = EmptyModel();
    PlaceTaon(m, 1, 0, 0, 0);
    PlaceTaon(m, 2, 2, 0, 0);
    m.Dt = c.dt;
    m.NewU[2] = c.u2;
    EXPECT_EQ(FaultDetail(FaultAt(2, 0), m, Formula::PE, '.'), c.detail) << c.label;
  }
}

// A position read as NAN or INF is named too, and where several are, the one the step meets
// first: x's velocity and position before y's.
TEST(FaultReport, AMotionNamesThePositionItMetFirst) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  const struct {
    const char* label;
    long double x, u, z;  // taon 2's X, U and Z
    const char* detail;
  } cases[] = {
      {"NotANumberPosition", nan, 0, 0, ": taon 2's X is NAN"},
      {"PositionBeforeTheNextAxis", nan, inf, 0, ": taon 2's X is NAN"},
      {"VelocityBeforeItsPosition", 2, inf, -inf, ": taon 2's U is INF"},
      {"LastAxis", 2, 0, -inf, ": taon 2's Z is -INF"},
  };
  for (const auto& c : cases) {
    Model m = EmptyModel();
    PlaceTaon(m, 1, 0, 0, 0);
    PlaceTaon(m, 2, 2, 0, 0);
    m.NewX[2] = c.x;
    m.NewU[2] = c.u;
    m.NewZ[2] = c.z;
    EXPECT_EQ(FaultDetail(FaultAt(2, 0), m, Formula::PE, '.'), c.detail) << c.label;
  }
}

// Blockade lets taon 41 move along x only: a NAN in its frozen Y is none of the step's business.
TEST(FaultReport, AMotionAlongXAloneNamesNoFrozenValue) {
  Model m = EmptyModel();
  m.Dt = 1;
  PlaceTaon(m, 41, 1e4932L, std::numeric_limits<long double>::quiet_NaN(), 0, 1, 1, 1e4932L);
  int count = 0;
  try {
    RunStep(m, count, RunControls{Formula::PE, true, false});
    FAIL() << "the step did not overflow";
  } catch (const FloatingPointFault& fault) {
    EXPECT_EQ(FaultDetail(fault, m, Formula::PE, '.'),
              ", in the motion of taon 41, where its new X, from X = 1E4932 and a step of 1E4932, "
              "is beyond the largest number, about 1.19E4932");
  }
}

// Of finite values, the update of the motion that left the range: "run --dt 1e4932" said only
// "in the motion of taon 1".
TEST(FaultReport, AMotionNamesTheUpdateBeyondTheLargestNumber) {
  const struct {
    const char* label;
    long double dt, a, v1;  // the time step, both taons' A and taon 1's V
    const char* where;      // after ", in the motion of taon 1"
  } cases[] = {
      {"AccelerationTimesDt", 1e4000L, 1e4000L, 0,
       ", where its acceleration along x times dt, -1.12231256786128E3999 · 1E4000, is beyond "
       "the largest number, about 1.19E4932"},
      {"NewVelocity", 1e4931L, 1, -1.185e4932L,
       ", where its new V, from V = -1.185E4932 and a change of -1.12231256786128E4930, is "
       "beyond the largest number, about 1.19E4932"},
      {"Step", 1e4932L, 1, 0,
       ", where its step along x, V · dt = -1.12231256786128E4931 · 1E4932, is beyond the "
       "largest number, about 1.19E4932"},
  };
  for (const auto& c : cases) {
    Model m = EmptyModel();
    m.Dt = c.dt;
    PlaceTaon(m, 1, -1.1L, 0, 0, c.a, 1.5L, c.v1);
    PlaceTaon(m, 2, 1.1L, 0, 0, c.a, 1.5L);
    int count = 0;
    try {
      RunStep(m, count, RunControls{Formula::PE, true, false});
      ADD_FAILURE() << c.label << ": the step did not overflow";
    } catch (const FloatingPointFault& fault) {
      EXPECT_EQ(FaultDetail(fault, m, Formula::PE, '.'),
                std::string(", in the motion of taon 1") + c.where)
          << c.label;
    }
  }
}

// The pair rule compares distances only: a file's NAN distance or positions too far apart for
// their difference fault there, and the report says so rather than nothing.
TEST(FaultReport, APairRuleFaultNamesTheRuleAndItsPair) {
  const struct {
    const char* label;
    long double distance, x1, x2;
    const char* detail;
  } cases[] = {
      {"NotANumberDistance", std::numeric_limits<long double>::quiet_NaN(), 0, 1,
       ": the pair rule's distance is NAN"},
      {"DifferenceBeyondTheRange", 1, -1e4932L, 1e4932L,
       ", in the pair rule's test of taons 1 and 2, whose distance along x is beyond the largest "
       "number, about 1.19E4932"},
  };
  for (const auto& c : cases) {
    Model m = EmptyModel();
    m.PairRemoval = true;
    m.PairRemovalDistance = c.distance;
    PlaceTaon(m, 1, c.x1, 0, 0);
    PlaceTaon(m, 2, c.x2, 0, 0);
    try {
      ApplyPairRule(m);
      ADD_FAILURE() << c.label << ": no fault";
    } catch (const FloatingPointFault& fault) {
      EXPECT_EQ(FaultDetail(fault, m, Formula::PE, '.'), c.detail) << c.label;
    }
  }
}

// Two taons flung apart so far that no number holds their distance: the law's r is INF, which
// the listing of their finite positions does not show, and under PES its u^20 is no cause.
TEST(FaultReport, APullOfTaonsFartherApartThanTheLargestNumberSaysSo) {
  for (Formula f : {Formula::PE, Formula::E, Formula::PES}) {
    Model m = EmptyModel();
    PlaceTaon(m, 1, 0, 6e4931L, 0);
    PlaceTaon(m, 2, 0, -6e4931L, 0);
    FloatingPointFault fault(FaultKind::Overflow);
    fault.taon = 1;
    fault.source = 2;
    EXPECT_EQ(FaultDetail(fault, m, f, ','),
              ", in the pull of taon 2 on taon 1 at a distance beyond the largest number, about "
              "1,19E4932")
        << static_cast<int>(f);
  }
}

TEST(FaultReport, WritesTheDistanceWithTheSeparatorGiven) {
  Model m = EmptyModel();
  PlaceTaon(m, 1, 0, 0, 0);
  PlaceTaon(m, 2, 0.5L, 0, 0);
  EXPECT_EQ(FaultDetail(FaultAt(1, 2), m, Formula::E, ','),
            ", in the pull of taon 2 on taon 1 at a distance of 0,5");
}

}  // namespace
