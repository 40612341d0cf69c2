/*
 * Checks EncodeExtended and DecodeExtended, which turn a long double into ten bytes and back. The
 * bytes are the x87 layout, lowest first: eight of significand with its leading 1 stored, then two
 * holding the exponent, biased by 16383, and the sign on top. Known numbers fix the layout, odd
 * bit patterns and ordinary values the round trip.
 */
#include "model/extended.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

using Bytes = std::array<std::uint8_t, 10>;

Bytes Encode(long double v) {
  Bytes b{};
  EncodeExtended(v, b.data());
  return b;
}

TEST(Extended, KnownValuesHaveTheX87Layout) {
  // 120 is 1.875 * 2^6: the significand's top byte is 0xF0, and the exponent is 16383 + 6 =
  // 0x4005, stored as 05 40.
  EXPECT_EQ(Encode(120.0L), (Bytes{0, 0, 0, 0, 0, 0, 0, 0xF0, 0x05, 0x40}));
  EXPECT_EQ(Encode(1.0L), (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
  EXPECT_EQ(Encode(-2.0L), (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}));
  EXPECT_EQ(Encode(0.0L), Bytes{});
  EXPECT_EQ(Encode(-0.0L), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}));
}

TEST(Extended, EveryBytePatternRoundTripsBitForBit) {
  const Bytes patterns[] = {
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0},                                // smallest denormal
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80},  // negative denormal
      {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F},                       // +infinity
      {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF},                       // -infinity
      {0x34, 0x12, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F},                 // quiet NaN with payload
      {0x01, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F},                    // signalling NaN
      {0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0x3F},                       // unnormal
      {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x00},                       // pseudo-denormal
      {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x81, 0x34, 0x92},  // an ordinary value
  };
  // Bytes are compared, not numbers, as a NaN equals nothing and the two zeros equal each other.
  for (const Bytes& p : patterns) {
    Bytes out{};
    EncodeExtended(DecodeExtended(p.data()), out.data());
    EXPECT_EQ(out, p);
  }
}

TEST(Extended, DecodedValuesAreTheNumbersTheyEncode) {
  // -1e-4940 lies below the smallest normal long double and so is stored as a denormal.
  const long double values[] = {1.0L / 3, -1e-4940L, std::numeric_limits<long double>::max(), 0.01L,
                                2.718281828459045L};
  for (long double v : values) {
    const Bytes b = Encode(v);
    EXPECT_EQ(DecodeExtended(b.data()), v);
  }
  const Bytes nan = Encode(std::numeric_limits<long double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(DecodeExtended(nan.data())));
}

}  // namespace
