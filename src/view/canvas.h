// The surface the views draw on: pixels, a pen, a filled rectangle and opaque text.
#pragma once

#include <cstdint>
#include <string_view>

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace Colors {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Lime{0, 255, 0};
inline constexpr Rgb Green{0, 128, 0};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Maroon{128, 0, 0};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb Aqua{0, 255, 255};
}  // namespace Colors

// Coordinates are client pixels; whatever falls outside the surface is clipped by it.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void SetPixel(int x, int y, Rgb color) = 0;
  virtual void SetPen(Rgb color) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // A line from the pen's point includes its start pixel and leaves out (x, y); the pen moves
  // there.
  virtual void LineTo(int x, int y) = 0;
  virtual void SetBrush(Rgb color) = 0;
  // Fills [left, right) × [top, bottom) with the brush.
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  // Writes text with its top-left corner at (x, y) on a cell filled with the brush colour.
  virtual void TextOut(int x, int y, std::string_view text, Rgb fontColor) = 0;
};
