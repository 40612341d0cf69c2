// Numbers as orvendel-sim's command line gives them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The extended real that the text names exactly, "." as the separator; nothing when it names
// none.
std::optional<long double> RealOf(const std::string& text);

// As RealOf, and also the infinities and NaN as a listing writes them, in any case and with
// either sign: "INF", "-INF", "NAN", "-nan". For the values of a structure, which a file may
// hold whatever they are, so that what show prints reads back.
std::optional<long double> StoredRealOf(const std::string& text);

// What a text that RealOf refused should have been, for "'1e5000' is not ...": "a number", or,
// for a number too large for any extended real, one that an extended real holds.
std::string RealWanted(const std::string& text);
// The largest extended real, as RealWanted names it: "1.18973149535723E4932".
std::string LargestReal();

// For a text that names a number above 0 too small for any extended real, which RealOf reads as
// 0 ("1e-5000"): why it is refused where a number above 0 is wanted, "'1e-5000' is 0 as an
// extended real, ...". Empty for any other text.
std::string TooSmallProblem(const std::string& option, const std::string& text);

// A whole number in decimal digits, with a leading "-" or "+" as a real takes them: "+5" is 5.
std::optional<int> WholeOf(std::string_view text);
