// Arbitrary text into ParseReal: it either converts to a finite number or is refused
// with the conversion error, and what FormatReal writes always reads back close.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "model/extended.h"
#include "model/real_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = (data[0] & 1) ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    const long double v = ParseReal(text, separator);
    FUZZ_CHECK(!std::isnan(v) && !std::isinf(v));
  } catch (const ConversionError& e) {
    // what() ends at the first NUL of the text; compare the message up to there.
    const std::string expected = "'" + std::string(text) + "' is not a valid floating point value";
    FUZZ_CHECK(expected.c_str() == std::string(e.what()));
  }

  if (size >= 11) {
    // The bytes as a file holds them go to FormatReal; arithmetic gives pseudo-denormals the
    // canonical form that libm's log10l expects, for the bound.
    static volatile long double one = 1;
    const long double stored = DecodeExtended(data + 1);
    const long double x = stored * one;
    if (std::isfinite(x)) {
      const long double back = ParseReal(FormatReal(stored, separator), separator);
      // Within one unit in the 15th significant digit; denormals hold fewer digits than that.
      const long double unit = x == 0 ? 0 : powl(10, floorl(log10l(fabsl(x))) - 14);
      FUZZ_CHECK(fabsl(back - x) <= fmaxl(unit, std::numeric_limits<long double>::denorm_min()));
    }
  }
  return 0;
}
