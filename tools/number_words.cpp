// Numbers as orvendel-sim's command line gives them.
#include "number_words.h"

#include <limits>

#include "model/real_text.h"

std::optional<long double> RealOf(const std::string& text) {
  try {
    return ParseReal(text, '.');
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

std::string RealWanted(const std::string& text) {
  try {
    ParseReal(text, '.');
  } catch (const RangeError&) {
    return "a number of at most " + FormatReal(std::numeric_limits<long double>::max(), '.') +
           " in size";
  } catch (const ConversionError&) {
  }
  return "a number";
}

std::optional<int> WholeOf(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9') text.remove_prefix(1);
  return ParseWholeNumber(text);
}
