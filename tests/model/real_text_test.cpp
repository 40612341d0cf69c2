/*
 * Checks the conversions between long double and text: formatting to 15 significant digits, strict
 * parsing with a separator given by the caller, parsing of edited text that falls back on the
 * value shown, and a check of spelling and size without conversion. The expected values rely on
 * the x87 extended format with its 64-bit significand, so most comparisons are exact. Text that is
 * refused raises ConversionError; RangeError is the kind of it kept for sizes too large, so a
 * handler for ConversionError catches both.
 */
#include "model/real_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "model/extended.h"

namespace {

struct FormatCase {
  long double value;
  const char* text;
};

TEST(FormatReal, FollowsTheNotationTable) {
  // The cases sit on both sides of each switch in notation: 0.0001 is written plainly but 0.00001
  // as 1E-5, and 999999999999999 plainly but 1e15 as 1E15. Rounding to 15 digits comes first, so
  // 0.9999999999999995 carries all the way up to 1. Negative zero loses its sign.
  const FormatCase cases[] = {
      {0, "0"},
      {-0.0L, "0"},
      {0.01L, "0.01"},
      {5, "5"},
      {-0.212L, "-0.212"},
      {1.0L / 3, "0.333333333333333"},
      {2.0L / 3, "0.666666666666667"},
      {0.0001L, "0.0001"},
      {0.00001L, "1E-5"},
      {1.5e-7L, "1.5E-7"},
      {-1.5e-7L, "-1.5E-7"},
      {1e15L, "1E15"},
      {1e15L - 1, "999999999999999"},
      {123456789012345.6L, "123456789012346"},
      {0.9999999999999995L, "1"},
      {120, "120"},
      {-1234.5L, "-1234.5"},
      {1e-300L, "1E-300"},
      {1e4000L, "1E4000"},
      {2.5e20L, "2.5E20"},
      {0.000123L, "0.000123"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatReal(c.value, '.'), c.text) << c.text;
}

TEST(FormatReal, UsesTheGivenSeparator) {
  EXPECT_EQ(FormatReal(-0.212L, ','), "-0,212");
  EXPECT_EQ(FormatReal(1.5e-7L, ','), "1,5E-7");
  EXPECT_EQ(FormatReal(42, ','), "42");
}

TEST(FormatReal, NonFiniteValuesHaveNames) {
  EXPECT_EQ(FormatReal(std::numeric_limits<long double>::quiet_NaN(), '.'), "NAN");
  // The x87's own NaN, as 0/0 makes it and a file holds it: the sign bit set.
  EXPECT_EQ(FormatReal(-std::numeric_limits<long double>::quiet_NaN(), '.'), "-NAN");
  // The lowest byte comes first. The last two bytes hold the sign and the exponent, all ones, and
  // 0xC0 sets the top two bits of the significand.
  const std::uint8_t indefinite[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF};
  EXPECT_EQ(FormatReal(DecodeExtended(indefinite), ','), "-NAN");
  EXPECT_EQ(FormatReal(std::numeric_limits<long double>::infinity(), '.'), "INF");
  EXPECT_EQ(FormatReal(-std::numeric_limits<long double>::infinity(), '.'), "-INF");
}

TEST(FormatReal, PseudoDenormalsShowTheNumberArithmeticGivesThem) {
  struct Case {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    const char* text;
  };
  // A pseudo-denormal has a zero exponent field although its top significand bit is set, and
  // arithmetic reads it as if the exponent were 1. The first case is therefore 2^-16382. The
  // second differs by 5 in the lowest bits, too little to reach 15 digits, and by its sign. The
  // last has the top bit clear and is half the first.
  const Case cases[] = {
      {0x8000000000000000, 0x0000, "3.36210314311209E-4932"},
      {0x8000000000000005, 0x8000, "-3.36210314311209E-4932"},
      {0xC000000000000000, 0x0000, "5.04315471466814E-4932"},
      {0x4000000000000000, 0x0000, "1.68105157155605E-4932"},  // a true denormal, as it was
  };
  for (const Case& c : cases) {
    std::uint8_t bytes[10];
    // Lays the value out lowest byte first, as DecodeExtended reads it: 0x8000000000000005 gives
    // bytes[0] = 5 and bytes[7] = 0x80. The sign and exponent follow in the same order.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(c.significand >> (8 * i));
    bytes[8] = static_cast<std::uint8_t>(c.signAndExponent);
    bytes[9] = static_cast<std::uint8_t>(c.signAndExponent >> 8);
    EXPECT_EQ(FormatReal(DecodeExtended(bytes), '.'), c.text) << c.text;
  }
}

TEST(ParseReal, AcceptsSignsSeparatorAndExponent) {
  EXPECT_EQ(ParseReal("0,01", ','), 0.01L);
  EXPECT_EQ(ParseReal("0.01", '.'), 0.01L);
  EXPECT_EQ(ParseReal("-5", '.'), -5.0L);
  EXPECT_EQ(ParseReal("+5", '.'), 5.0L);
  EXPECT_EQ(ParseReal("5.", '.'), 5.0L);
  EXPECT_EQ(ParseReal(".5", '.'), 0.5L);
  EXPECT_EQ(ParseReal("1e5", '.'), 1e5L);
  EXPECT_EQ(ParseReal("1,5E-7", ','), 1.5e-7L);
  EXPECT_EQ(ParseReal("1E4000", '.'), 1e4000L);
}

TEST(ParseReal, GivesTheNearestExtendedReal) {
  // 0.1 has no exact binary form; the nearest 64-bit significand is what the x87 literal holds.
  EXPECT_EQ(ParseReal("0.1", '.'), 0.1L);
  // Fails if the parser goes through double, whose 53-bit significand gives a different value for
  // 0.1.
  EXPECT_NE(ParseReal("0.1", '.'), static_cast<long double>(0.1));
  EXPECT_EQ(ParseReal("0.333333333333333333333333", '.'), 1.0L / 3);
  EXPECT_EQ(ParseReal("2.718281828459045", '.'), 2.718281828459045L);
}

TEST(ParseReal, RejectsWhatIsNotANumber) {
  // Besides broken spellings, the list holds text that a looser parser would take: surrounding
  // spaces, hex, a suffix, a digit outside ASCII, and INF, which FormatReal itself writes.
  const char* bad[] = {"",    "-",   "+",    "1.2.3", "1,5", ".",      "e5",  "1e", "1e+",  "inf",
                       "nan", "INF", "0x10", " 5",    "5 ",  "1e5000", "--1", "1-", "1.5f", "١"};
  for (const char* text : bad) {
    // Caught by hand instead of with EXPECT_THROW so that the message can be compared as well.
    try {
      ParseReal(text, '.');
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid floating point value");
    }
  }
  // A point is refused when the separator is a comma; there is no fallback to the other one.
  EXPECT_THROW(ParseReal("0.01", ','), ConversionError);
  // Only a size beyond the extended range is a RangeError, with the same message.
  for (const char* text : {"1e5000", "-1e4933", "1.18973149535723176509e4932"})
    EXPECT_THROW(ParseReal(text, '.'), RangeError) << text;
  // None of these may raise RangeError: the first two are wrong in spelling, and the third is too
  // small, not too large. RangeError has to be caught first, because the ConversionError handler
  // would take it too.
  for (const char* text : {"1e5000x", "inf", "1e-5000"}) {
    try {
      ParseReal(text, '.');
    } catch (const RangeError&) {
      ADD_FAILURE() << text;
    } catch (const ConversionError&) {
    }
  }
}

TEST(ParseEditedReal, KeepsTheShownValueWhileItsTextIsUntouched) {
  const long double third = 1.0L / 3;
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  // Parsing these 15 digits would give a slightly different number. The text equals what
  // FormatReal writes for the shown value, so that value comes back with all its bits.
  EXPECT_EQ(ParseEditedReal("0.333333333333333", third, '.'), third);
  EXPECT_EQ(ParseEditedReal("0,333333333333333", third, ','), third);
  EXPECT_TRUE(std::isnan(ParseEditedReal("NAN", nan, '.')));
  // The shown text drops the sign of negative zero, yet the untouched value must keep it.
  EXPECT_TRUE(std::signbit(ParseEditedReal("0", -0.0L, '.')));
  // Any other text is read as typed, and refused as ParseReal refuses it.
  EXPECT_EQ(ParseEditedReal("0.3333333333333330", third, '.'), 0.333333333333333L);
  // NAN is accepted above because it is the text of the value shown. Beside 42 it is ordinary
  // input, and ParseReal refuses it. In the next line the separator alone makes the text differ
  // from the shown one.
  EXPECT_THROW(ParseEditedReal("NAN", 42, '.'), ConversionError);
  EXPECT_THROW(ParseEditedReal("0.333333333333333", third, ','), ConversionError);
}

TEST(ParseReal, ReadsBackWhatFormatRealWrites) {
  const long double values[] = {1.0L / 3, -0.212L, 1.5e-7L, 1e15L, 123456.789L, 6.02e23L};
  for (long double v : values) {
    const long double back = ParseReal(FormatReal(v, ','), ',');
    // Fifteen digits leave a relative error of up to 5e-15, so the values cannot be expected to
    // match exactly. Comparing the ratio with 1 lets one tolerance serve 1.5e-7 and 6.02e23 alike.
    EXPECT_NEAR(static_cast<double>(back / v), 1.0, 1e-14);
  }
}

// The check without conversion takes exactly the texts the conversion takes: the spelling, and
// near the end of the extended range the size.
TEST(IsShortestText, TakesWhatParseShortestTextTakes) {
  // No verdicts are listed, since the test asks only that both functions agree. Around the upper
  // limit the size depends on digits and exponent together: 0.00001e4937 is 1e4932 and fits, while
  // 118973149535723176509e4912 lies just above the largest extended value. Leading zeros and
  // exponents too long for an integer type test the size check without conversion.
  const char* texts[] = {"0",
                         "-0",
                         "0.1",
                         "+5",
                         "5.",
                         ".5",
                         "1e-4000",
                         "1E+7",
                         "-2.5e-7",
                         "inf",
                         "-inf",
                         "nan",
                         "-nan",
                         "+inf",
                         "+nan",
                         "INF",
                         "infinity",
                         "",
                         "-",
                         ".",
                         "e5",
                         "1e",
                         "1e+",
                         "1.2.3",
                         "0x10",
                         " 5",
                         "5 ",
                         "1,5",
                         "1e5000",
                         "-1e4933",
                         "1.18973149535723176502e4932",
                         "1.18973149535723176509e4932",
                         "0.00001e4937",
                         "118973149535723176509e4912",
                         "00000000000000000000000001e4900",
                         "1e4899",
                         "1e-99999999999999999999",
                         "0e99999999999999999999",
                         "1e99999999999999999999"};
  for (const char* text : texts) {
    bool taken = true;
    try {
      // The result is dropped; whether it throws is the verdict. A RangeError lands in the same
      // handler, so a number that is too large counts as not taken.
      ParseShortestText(text);
    } catch (const ConversionError&) {
      taken = false;
    }
    EXPECT_EQ(IsShortestText(text), taken) << "'" << text << "'";
  }
}

}  // namespace
