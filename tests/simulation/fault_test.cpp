#include "simulation/fault.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

namespace {

// The kind is what the report goes by, the message what the person reads: they must agree, and
// where one evaluation raised several flags, the cause must win over its aftermath.
TEST(FloatingPointFault, TheFlagsRaisedGiveTheKindAndItsMessage) {
  const struct {
    const char* label;
    int flags;
    FaultKind kind;
    const char* message;
  } cases[] = {
      {"Invalid", FE_INVALID, FaultKind::InvalidOperation, InvalidOperationMessage},
      {"DivisionByZero", FE_DIVBYZERO, FaultKind::DivisionByZero, DivisionByZeroMessage},
      {"Overflow", FE_OVERFLOW, FaultKind::Overflow, OverflowMessage},
      {"OverflowOverInvalid", FE_OVERFLOW | FE_INVALID, FaultKind::Overflow, OverflowMessage},
      {"DivisionOverOverflow", FE_DIVBYZERO | FE_OVERFLOW, FaultKind::DivisionByZero,
       DivisionByZeroMessage},
  };
  for (const auto& c : cases) {
    ClearFaultFlags();
    RaiseFaultFlags(c.flags);
    try {
      ThrowOnFaultFlags();
      ADD_FAILURE() << c.label << ": no fault";
    } catch (const FloatingPointFault& fault) {
      EXPECT_EQ(fault.kind, c.kind) << c.label;
      EXPECT_STREQ(fault.what(), c.message) << c.label;
    }
    ClearFaultFlags();
  }
}

TEST(FloatingPointFault, ANonFiniteResultWithoutAFlagGivesItsKind) {
  ClearFaultFlags();
  const struct {
    long double x;
    FaultKind kind;
  } cases[] = {
      {std::numeric_limits<long double>::quiet_NaN(), FaultKind::InvalidOperation},
      {-std::numeric_limits<long double>::infinity(), FaultKind::Overflow},
  };
  for (const auto& c : cases) {
    try {
      ThrowIfNotFinite(c.x);
      ADD_FAILURE() << "no fault";
    } catch (const FloatingPointFault& fault) {
      EXPECT_EQ(fault.kind, c.kind);
      EXPECT_STREQ(fault.what(), FaultMessage(c.kind));
    }
  }
}

// Told again as a whole sentence, a fault is still the same fault at the same place.
TEST(FloatingPointFault, ToldAgainKeepsItsKindAndPlace) {
  FloatingPointFault fault(FaultKind::Overflow);
  fault.taon = 3;
  fault.source = 5;
  fault.axis = 2;
  fault.pairRule = true;
  const FloatingPointFault told(fault, "Floating point overflow in step 4.");
  EXPECT_STREQ(told.what(), "Floating point overflow in step 4.");
  EXPECT_EQ(told.kind, FaultKind::Overflow);
  EXPECT_EQ(told.taon, 3);
  EXPECT_EQ(told.source, 5);
  EXPECT_EQ(told.axis, 2);
  EXPECT_TRUE(told.pairRule);
}

}  // namespace
