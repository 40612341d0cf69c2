// Encoding of long double into the x87 file layout, field by field.
#include "model/extended.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

// The in-memory image of a long double; only its first 10 bytes carry the value.
using Image = std::array<std::uint8_t, sizeof(long double)>;

struct Fields {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
};

Fields Split(long double value) {
  const Image image = std::bit_cast<Image>(value);
  Fields f{0, 0};
  for (int i = 7; i >= 0; --i) f.significand = (f.significand << 8) | image[i];
  f.signAndExponent = static_cast<std::uint16_t>(image[8] | (image[9] << 8));
  return f;
}

long double Join(Fields f) {
  Image image{};  // the padding bytes must not carry garbage into the value
  for (int i = 0; i < 8; ++i) image[i] = static_cast<std::uint8_t>(f.significand >> (8 * i));
  image[8] = static_cast<std::uint8_t>(f.signAndExponent);
  image[9] = static_cast<std::uint8_t>(f.signAndExponent >> 8);
  return std::bit_cast<long double>(image);
}

}  // namespace

void EncodeExtended(long double value, std::uint8_t out[10]) {
  const Fields f = Split(value);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(f.significand >> (8 * i));
  out[8] = static_cast<std::uint8_t>(f.signAndExponent);
  out[9] = static_cast<std::uint8_t>(f.signAndExponent >> 8);
}

long double DecodeExtended(const std::uint8_t in[10]) {
  Fields f{0, 0};
  for (int i = 7; i >= 0; --i) f.significand = (f.significand << 8) | in[i];
  f.signAndExponent = static_cast<std::uint16_t>(in[8] | (in[9] << 8));
  return Join(f);
}

long double WithArithmeticExponent(long double value) {
  Fields f = Split(value);
  if ((f.signAndExponent & 0x7FFF) == 0 && (f.significand >> 63) != 0) f.signAndExponent |= 1;
  return Join(f);
}
