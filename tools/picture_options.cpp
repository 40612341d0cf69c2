// The options that choose a picture's view, shared by the picture verb and the run's frames.
#include "picture_options.h"

#include "model/real_text.h"
#include "number_words.h"
#include "refusals.h"

namespace {

// Reads view options from the command line into a PictureSetup, one option per call. Take matches
// the word at k, the parse helpers turn its value into numbers, and the have flags record what was
// seen so that a repeat is refused. Refusals travel in `problem`, not in the return value, so a
// caller must check it before using the setup.
constexpr int MaxSide = 16384;

// Leaves n as it was when the text does not read, so a caller's earlier value survives a refusal.
bool ParseWhole(std::string_view text, int& n) {
  const auto whole = WholeOf(text);
  if (whole) n = *whole;
  return whole.has_value();
}

bool ParseAngle(const std::string& text, long double& x) {
  const auto real = RealOf(text);
  if (real) x = *real;
  return real.has_value();
}

}  // namespace

// For "596x196" the x is at index 3, giving 596 and 196. The range is checked after both are
// stored: "0x196" returns false with width already 0, so the results count only on true.
bool ParseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const std::string_view all(text);
  return ParseWhole(all.substr(0, x), width) && ParseWhole(all.substr(x + 1), height) &&
         width >= 1 && height >= 1 && width <= MaxSide && height <= MaxSide;
}

// "12,-3.5": two reals.
bool ParsePair(const std::string& text, long double& a, long double& b) {
  const auto comma = text.find(',');
  return comma != std::string::npos && ParseAngle(text.substr(0, comma), a) &&
         ParseAngle(text.substr(comma + 1), b);
}

bool ParseCount(const std::string& text, int& n) {
  return ParseWhole(text, n) && n >= 1;
}

bool PictureOptions::Take(const Words& args, std::size_t& k, std::string& problem) {
  const std::string& a = args[k];
  const bool hasValue = k + 1 < args.size();
  // A repeat is reported before a missing value, and neither reaches the parser. The reference `a`
  // stays on the option's word when k moves.
  auto value = [&](bool& seen, const char* wanted, auto parse) {
    if (seen)
      problem = GivenTwice(a);
    else if (!hasValue)
      problem = NeedsValue(a);
    else if (!parse(args[k + 1]))
      problem = BadValue(a, args[k + 1], wanted);
    seen = true;
    // Steps onto the value even when it was refused; the caller's own loop then steps past it.
    if (hasValue) ++k;
    return true;
  };
  auto flag = [&](bool& seen) {
    if (seen) problem = GivenTwice(a);
    seen = true;
    return true;
  };
  const char* const real = "a number";
  // A number beyond an int was said to be no whole number.
  const char* const pixel = "two whole numbers X,Y, each from -2147483648 to 2147483647";
  if (a == "--size")
    return value(haveSize, "WxH, each from 1 to 16384",
                 [&](const std::string& t) { return ParseSize(t, setup.width, setup.height); });
  if (a == "--teta")
    return value(haveTeta, real, [&](const std::string& t) { return ParseAngle(t, setup.teta); });
  if (a == "--psi")
    return value(havePsi, real, [&](const std::string& t) { return ParseAngle(t, setup.psi); });
  if (a == "--phi")
    return value(havePhi, real, [&](const std::string& t) { return ParseAngle(t, setup.phi); });
  if (a == "--scale")
    return value(haveScale, real, [&](const std::string& t) { return ParseAngle(t, setup.scale); });
  if (a == "--shift")
    return value(haveShift, "two numbers DX,DY",
                 [&](const std::string& t) { return ParsePair(t, setup.shiftX, setup.shiftY); });
  if (a == "--center")
    return value(haveCenter, pixel, [&](const std::string& t) {
      // Read into locals first, so a pair whose second half fails leaves the centre unchanged.
      int x = 0, y = 0;
      const auto comma = t.find(',');
      const std::string_view all(t);
      if (comma == std::string::npos || !ParseWhole(all.substr(0, comma), x) ||
          !ParseWhole(all.substr(comma + 1), y))
        return false;
      setup.center = {x, y};
      return true;
    });
  if (a == "--numbers") {
    setup.numbers = true;
    return flag(haveNumbers);
  }
  if (a == "--no-contour") {
    setup.contour = false;
    return flag(haveNoContour);
  }
  // Neither k nor `problem` has changed here, so the caller can try its own options on the same
  // word.
  return false;
}
