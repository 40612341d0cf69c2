// The x87 80-bit extended real and its 10-byte little-endian file layout.
#pragma once

#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::is_iec559 &&
                  std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::min_exponent == -16381,
              "long double must be the x87 80-bit extended format");

// Bytes 0..7: the significand with its explicit integer bit; bytes 8..9: sign and biased exponent.
void EncodeExtended(long double value, std::uint8_t out[10]);
long double DecodeExtended(const std::uint8_t in[10]);

// The same number as arithmetic sees it: a pseudo-denormal (exponent 0, integer bit set) gets
// exponent 1, which is what the x87 reads it as; glibc's printf would drop the integer bit.
long double WithArithmeticExponent(long double value);
