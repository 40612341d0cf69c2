// Numbers as orvendel-sim's command line gives them.
#include "number_words.h"

#include <limits>

#include "model/real_text.h"

std::optional<long double> RealOf(const std::string& text) {
  // A refused text is an ordinary outcome here, so the exception ends in this function and callers
  // test the optional.
  try {
    return ParseReal(text, '.');
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

std::optional<long double> StoredRealOf(const std::string& text) {
  if (const auto real = RealOf(text)) return real;
  const bool negative = !text.empty() && text[0] == '-';
  // The condition converts to 0 or 1, the number of sign characters to skip: "-INF" leaves "INF",
  // and an empty text stays empty.
  std::string word = text.substr(!text.empty() && (text[0] == '-' || text[0] == '+'));
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  long double value;
  if (word == "inf")
    value = std::numeric_limits<long double>::infinity();
  else if (word == "nan")
    value = std::numeric_limits<long double>::quiet_NaN();
  else
    return std::nullopt;
  return negative ? -value : value;
}

std::string LargestReal() {
  return FormatReal(std::numeric_limits<long double>::max(), '.');
}

std::string RealWanted(const std::string& text) {
  try {
    // The parsed value is dropped, as only the kind of failure matters; RangeError has to be
    // caught ahead of the more general ConversionError.
    ParseReal(text, '.');
  } catch (const RangeError&) {
    return "a number of at most " + LargestReal() + " in size";
  } catch (const ConversionError&) {
  }
  return "a number";
}

std::string TooSmallProblem(const std::string& option, const std::string& text) {
  const auto real = RealOf(text);
  // The test of real comes first because the next one dereferences it; "-1e-5000" gives an empty
  // result through its leading minus.
  if (!real || !NamesTooSmallReal(text, *real) || text[0] == '-') return "";
  return option + ": '" + text + "' is 0 as an extended real, whose least number above 0 is " +
         FormatReal(std::numeric_limits<long double>::denorm_min(), '.');
}

std::optional<int> WholeOf(std::string_view text) {
  return ParseTypedWholeNumber(text);
}
