// The one conversion of extended reals to text and back, with a given decimal separator, and the
// one reading of whole numbers.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A text that is not a number.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A number beyond the extended range, "1e5000": refused with the same message.
class RangeError : public ConversionError {
 public:
  using ConversionError::ConversionError;
};

// At most 15 significant digits; plain from 0.0001 up to 15 integer digits, else "1.5E-7".
// "INF", "-INF", "NAN" and "-NAN" (a NaN whose sign bit is set) for the values that are no number.
std::string FormatReal(long double x, char separator);

// The nearest extended real; an optional sign, digits with at most one separator, an optional
// exponent. Anything else throws ConversionError "'text' is not a valid floating point value",
// a RangeError where only the size is wrong.
long double ParseReal(std::string_view text, char separator);
// Whether a text that ParseReal read as 0 names a number other than 0, too small for any extended
// real ("1e-5000"), which a refusal of 0 would call no number above 0.
bool NamesTooSmallReal(std::string_view text, long double read);

// The number in a box that was filled with FormatReal(shown): exactly `shown` while the box still
// holds that text, so that passing through a box, or an OK with nothing typed, changes no bit of
// a value that 15 digits do not hold, nor refuses a NAN that the box only showed. Otherwise
// ParseReal.
long double ParseEditedReal(std::string_view text, long double shown, char separator);

// The int that the whole text names: an optional "-" and digits, nothing else; nothing when it
// names none or one out of range.
std::optional<int> ParseWholeNumber(std::string_view text);
// As ParseWholeNumber, and also with a leading "+", as a person types a count where a real may
// have one: "+4" is 4.
std::optional<int> ParseTypedWholeNumber(std::string_view text);

// The shortest text that reads back (strtold, from_chars) to exactly x, with "." whatever the
// locale: "0.1", "120", "1e-4000", "nan", "-inf". For files other programs read.
std::string ShortestText(long double x);
// Room enough for any ShortestText.
inline constexpr int ShortestTextRoom = 64;
// ShortestText written into text, which has ShortestTextRoom chars; returns its end. For
// writers of many values, which a string each would slow.
char* WriteShortestText(char* text, long double x);

// The extended real that ShortestText wrote: a number as ParseReal reads it with ".", or "inf",
// "-inf", "nan", "-nan". Anything else throws ConversionError as ParseReal does.
long double ParseShortestText(std::string_view text);
// Whether ParseShortestText takes text, without converting it but where the size decides: a
// reader that needs one value in thousands checks the others at a fraction of the cost.
bool IsShortestText(std::string_view text);
