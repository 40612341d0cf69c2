// Numbers as orvendel-sim's command line gives them.
#pragma once

#include <optional>
#include <string>

// The extended real that the text names exactly, "." as the separator; nothing when it names
// none.
std::optional<long double> RealOf(const std::string& text);
