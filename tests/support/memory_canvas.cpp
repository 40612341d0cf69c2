// A pixel canvas in memory, for tests: a pixel buffer and a record of every text written.
#include "memory_canvas.h"

#include <algorithm>
#include <cstddef>

MemoryCanvas::MemoryCanvas(int width, int height, Rgb background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      background_(background),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background) {}

void MemoryCanvas::SetPixel(int x, int y, Rgb color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = color;
}

Rgb MemoryCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return background_;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void MemoryCanvas::TextOut(int x, int y, std::string_view text, Rgb fontColor) {
  texts_.push_back({x, y, std::string(text), fontColor, Brush()});
  // The cell is opaque: whatever lay under it is covered by the brush. The glyphs are not drawn;
  // the record above says what was written where.
  const long long right =
      static_cast<long long>(x) + CharWidth * static_cast<long long>(text.size());
  const long long bottom = static_cast<long long>(y) + CellHeight;
  FillRect(x, y, static_cast<int>(std::min<long long>(right, width_)),
           static_cast<int>(std::min<long long>(bottom, height_)));
}

int MemoryCanvas::CountOf(Rgb color) const {
  return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), color));
}

std::vector<MemoryCanvas::Point> MemoryCanvas::PixelsNot(Rgb color) const {
  std::vector<Point> out;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (!(Pixel(x, y) == color)) out.push_back({x, y});
  return out;
}
