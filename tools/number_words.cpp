// Numbers as orvendel-sim's command line gives them.
#include "number_words.h"

#include "model/real_text.h"

std::optional<long double> RealOf(const std::string& text) {
  try {
    return ParseReal(text, '.');
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}
