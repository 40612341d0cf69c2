// A canvas built on single pixels: pen, brush, lines and filled rectangles drawn by SetPixel.
#include "view/pixel_canvas.h"

#include <algorithm>
#include <cstdint>

namespace {

// floor(a / b) for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

// The minor coordinate offset at step i of n along a line whose minor extent is d:
// the nearest integer to i·d/n, a half going down (towards the top or the left).
std::int64_t MinorOffset(std::int64_t i, std::int64_t d, std::int64_t n) {
  // ceil(i·d/n − 1/2) = −floor((n − 2·i·d) / 2n)
  return -FloorDiv(n - 2 * i * d, 2 * n);
}

// The steps i in [0, n) whose major coordinate start + s·i lies in [0, limit).
void VisibleSteps(std::int64_t start, int s, std::int64_t n, std::int64_t limit,
                  std::int64_t& first, std::int64_t& last) {
  if (s > 0) {
    first = std::max<std::int64_t>(0, -start);
    last = std::min<std::int64_t>(n - 1, limit - 1 - start);
  } else {
    first = std::max<std::int64_t>(0, start - (limit - 1));
    last = std::min<std::int64_t>(n - 1, start);
  }
}

}  // namespace

void PixelCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void PixelCanvas::LineTo(int x, int y) {
  const std::int64_t x0 = penX_, y0 = penY_;
  const std::int64_t dx = std::int64_t{x} - x0, dy = std::int64_t{y} - y0;
  penX_ = x;
  penY_ = y;
  const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  if (adx == 0 && ady == 0) return;
  if (adx >= ady) {
    const int sx = dx > 0 ? 1 : -1;
    std::int64_t first = 0, last = -1;
    VisibleSteps(x0, sx, adx, SurfaceWidth(), first, last);
    for (std::int64_t i = first; i <= last; ++i)
      SetPixel(static_cast<int>(x0 + sx * i), static_cast<int>(y0 + MinorOffset(i, dy, adx)), pen_);
  } else {
    const int sy = dy > 0 ? 1 : -1;
    std::int64_t first = 0, last = -1;
    VisibleSteps(y0, sy, ady, SurfaceHeight(), first, last);
    for (std::int64_t i = first; i <= last; ++i)
      SetPixel(static_cast<int>(x0 + MinorOffset(i, dx, ady)), static_cast<int>(y0 + sy * i), pen_);
  }
}

void PixelCanvas::FillRect(int left, int top, int right, int bottom) {
  const int l = std::max(left, 0), t = std::max(top, 0);
  const int r = std::min(right, SurfaceWidth()), b = std::min(bottom, SurfaceHeight());
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) SetPixel(x, y, brush_);
}
