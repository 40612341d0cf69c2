// The one conversion of extended reals to text and back, with a given decimal separator, and the
// one reading of whole numbers.
#include "model/real_text.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "model/extended.h"

namespace {

constexpr int SignificantDigits = 15;

struct Digits {
  std::string digits;  // without trailing zeros, at least one
  int exponent;        // of the first digit: value = 0.d1d2... × 10^(exponent + 1)
  bool negative;
};

Digits Decompose(long double x) {
  char buf[64];
  // glibc rounds the exact binary value to nearest, so "%.14Le" gives the 15 digits we show.
  std::snprintf(buf, sizeof buf, "%.*Le", SignificantDigits - 1, x);
  Digits d{{}, 0, false};
  const char* p = buf;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  d.exponent = std::atoi(p + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

[[noreturn]] void Reject(std::string_view text) {
  throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string FormatReal(long double x, char separator) {
  // The sign of a NaN is a bit of the value as an infinity's is, and the x87 makes its NaN
  // negative: "NAN" for both hid what show --exact and the file say ("-nan").
  if (std::isnan(x)) return std::signbit(x) ? "-NAN" : "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  if (x == 0) return "0";

  const Digits d = Decompose(WithArithmeticExponent(x));
  const int e = d.exponent + 1;  // digits before the point in plain notation
  std::string out = d.negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  if (e >= -3 && e <= SignificantDigits) {
    if (e <= 0) {
      out += '0';
      out += separator;
      out.append(-e, '0');
      out += d.digits;
    } else if (n <= e) {
      out += d.digits;
      out.append(e - n, '0');
    } else {
      out.append(d.digits, 0, e);
      out += separator;
      out.append(d.digits, e);
    }
    return out;
  }
  out += d.digits[0];
  if (n > 1) {
    out += separator;
    out.append(d.digits, 1);
  }
  out += 'E';
  out += std::to_string(d.exponent);
  return out;
}

long double ParseReal(std::string_view text, char separator) {
  std::string c;  // the same number in the C locale's spelling
  c.reserve(text.size());
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) c += text[i++];
  int mantissaDigits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++mantissaDigits) c += text[i];
  if (i < text.size() && text[i] == separator) {
    c += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++mantissaDigits) c += text[i];
  }
  if (mantissaDigits == 0) Reject(text);
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    c += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) c += text[i++];
    int exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits) c += text[i];
    if (exponentDigits == 0) Reject(text);
  }
  if (i != text.size()) Reject(text);

  errno = 0;
  const long double value = strtold_l(c.c_str(), nullptr, CLocale());
  // Beyond the extended range the text names no extended real.
  if (errno == ERANGE && std::isinf(value))
    throw RangeError("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

bool NamesTooSmallReal(std::string_view text, long double read) {
  const auto mantissa = text.substr(0, text.find_first_of("eE"));
  return read == 0 && mantissa.find_first_of("123456789") != std::string_view::npos;
}

long double ParseEditedReal(std::string_view text, long double shown, char separator) {
  if (text == FormatReal(shown, separator)) return shown;
  return ParseReal(text, separator);
}

std::string ShortestText(long double x) {
  char text[ShortestTextRoom];
  return std::string(text, WriteShortestText(text, x));
}

char* WriteShortestText(char* text, long double x) {
  return std::to_chars(text, text + ShortestTextRoom, x).ptr;
}

long double ParseShortestText(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view word = text.substr(negative ? 1 : 0);
  if (word == "inf" || word == "nan") {
    const long double value = word == "inf" ? std::numeric_limits<long double>::infinity()
                                            : std::numeric_limits<long double>::quiet_NaN();
    return negative ? -value : value;
  }
  return ParseReal(text, '.');
}

bool IsShortestText(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  if (p != end && (*p == '+' || *p == '-')) ++p;
  int integerDigits = 0, mantissaDigits = 0;
  for (; p != end && IsDigit(*p); ++p) ++integerDigits;
  mantissaDigits = integerDigits;
  if (p != end && *p == '.')
    for (++p; p != end && IsDigit(*p); ++p) ++mantissaDigits;
  if (mantissaDigits == 0) {
    const std::string_view word = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
    return word == "inf" || word == "nan";
  }
  long exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '+' || *p == '-')) ++p;
    int exponentDigits = 0;
    for (; p != end && IsDigit(*p); ++p, ++exponentDigits)
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
    if (exponentDigits == 0) return false;
    if (negative) exponent = -exponent;
  }
  if (p != end) return false;
  // Below 10^(integer digits + exponent), far from the largest extended real, about 1.19e4932,
  // no text is beyond the range; nearer it the conversion says.
  if (integerDigits + exponent < 4900) return true;
  try {
    ParseShortestText(text);
    return true;
  } catch (const ConversionError&) {
    return false;
  }
}

std::optional<int> ParseWholeNumber(std::string_view text) {
  int n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return n;
}

std::optional<int> ParseTypedWholeNumber(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && IsDigit(text[1])) text.remove_prefix(1);
  return ParseWholeNumber(text);
}
