// FormatReal on any 10-byte pattern, the encodings that are not normal numbers included:
// never a crash, always a number or one of the three names.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "model/extended.h"
#include "model/real_text.h"

namespace {

bool LooksLikeNumber(const std::string& s, char separator) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  const std::size_t digitsStart = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == digitsStart) return false;
  if (i < s.size() && s[i] == separator) {
    ++i;
    const std::size_t fraction = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == fraction) return false;
  }
  if (i < s.size() && s[i] == 'E') {
    ++i;
    if (i < s.size() && s[i] == '-') ++i;
    const std::size_t exponent = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == exponent) return false;
  }
  return i == s.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  const char separator = size > 10 && (data[10] & 1) ? ',' : '.';
  const std::string text = FormatReal(DecodeExtended(data), separator);
  FUZZ_CHECK(text == "NAN" || text == "-NAN" || text == "INF" || text == "-INF" ||
             LooksLikeNumber(text, separator));
  FUZZ_CHECK(text.size() <= 24);
  return 0;
}
