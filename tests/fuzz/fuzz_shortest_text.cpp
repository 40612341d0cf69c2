// ParseShortestText, the reading of a trajectory's reals, on arbitrary text: a value or the
// conversion error; and ShortestText of any 10-byte pattern reads back to the same number.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "model/extended.h"
#include "model/real_text.h"
#include "model/taon_record.h"

namespace {

bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

bool SameValue(long double a, long double b) {
  return std::isnan(a) ? std::isnan(b) && std::signbit(a) == std::signbit(b) : SameBits(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const long double v = ParseShortestText(text);
    const std::string again = ShortestText(v);
    FUZZ_CHECK(again.size() < ShortestTextRoom);
    FUZZ_CHECK(SameValue(ParseShortestText(again), v));
  } catch (const ConversionError&) {
  }

  if (size >= ExtendedBytes) {
    // The bytes as a structure file holds them; arithmetic gives the encodings that are no
    // normal number the value the x87 reads them as.
    static volatile long double one = 1;
    const long double stored = DecodeExtended(data);
    const long double x = stored * one;
    const std::string written = ShortestText(stored);
    FUZZ_CHECK(written.size() < ShortestTextRoom);
    long double back = 0;
    try {
      back = ParseShortestText(written);
    } catch (const ConversionError&) {
      FUZZ_CHECK(!"ShortestText wrote a text ParseShortestText refuses");
    }
    FUZZ_CHECK(std::isnan(x) ? std::isnan(back) : SameValue(back, x));
  }
  return 0;
}
