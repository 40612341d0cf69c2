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
