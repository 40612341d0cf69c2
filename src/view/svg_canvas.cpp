// A canvas that writes SVG: the views' lines, dots, rectangles and texts as vector shapes, for
// pictures that print at any size.
#include "view/svg_canvas.h"

#include <algorithm>
#include <cstdio>

#include "view/clip_segment.h"

namespace {

std::string Hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// How far beyond the picture a cut line still reaches, so that its ends never show.
constexpr int Margin = 2;

// A coordinate to a thousandth of a pixel, without needless zeros.
std::string Decimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  if (out == "-0") out = "0";
  return out;
}

// Pixel k of a dot whose first pixel is `first`.
bool IsDotPixel(const auto& first, const auto& p, std::size_t k) {
  const int dx = static_cast<int>(k % 2), dy = static_cast<int>(k / 2);
  return p.x == first.x + dx && p.y == first.y + dy && p.color == first.color;
}

}  // namespace

SvgCanvas::SvgCanvas(int width, int height, Measure measure, std::string fontFamily, int fontPixels)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      measure_(std::move(measure)),
      fontFamily_(std::move(fontFamily)),
      fontPixels_(fontPixels) {}

bool SvgCanvas::Inside(long long left, long long top, long long right, long long bottom) const {
  return right > 0 && bottom > 0 && left < width_ && top < height_ && left < right && top < bottom;
}

void SvgCanvas::SetPixel(int x, int y, Rgb color) {
  pending_.push_back({x, y, color});
  // Drop pixels from the front until what is left can still grow into a dot.
  while (!pending_.empty()) {
    bool prefix = true;
    for (std::size_t k = 1; k < pending_.size(); ++k)
      prefix = prefix && IsDotPixel(pending_.front(), pending_[k], k);
    if (prefix) break;
    EmitPixel(pending_.front());
    pending_.erase(pending_.begin());
  }
  if (pending_.size() == 4) {
    const Pixel& p = pending_.front();
    if (Inside(p.x, p.y, p.x + 2LL, p.y + 2LL)) {
      shapes_ += "<circle class=\"dot\" cx=\"" + std::to_string(p.x + 1LL) + "\" cy=\"" +
                 std::to_string(p.y + 1LL) + "\" r=\"1.25\" fill=\"" + Hex(p.color) + "\"/>\n";
    }
    pending_.clear();
  }
}

void SvgCanvas::EmitPixel(const Pixel& p) {
  if (!Inside(p.x, p.y, p.x + 1LL, p.y + 1LL)) return;
  shapes_ += "<circle class=\"pixel\" cx=\"" + std::to_string(p.x) + ".5\" cy=\"" +
             std::to_string(p.y) + ".5\" r=\"0.6\" fill=\"" + Hex(p.color) + "\"/>\n";
}

void SvgCanvas::FlushPixels() {
  for (const Pixel& p : pending_) EmitPixel(p);
  pending_.clear();
}

void SvgCanvas::SetPen(Rgb color) {
  pen_ = color;
}

void SvgCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void SvgCanvas::LineTo(int x, int y) {
  FlushPixels();
  const int x0 = penX_, y0 = penY_;
  penX_ = x;
  penY_ = y;
  if (x == x0 && y == y0) return;
  // A line wholly outside the picture leaves nothing on it.
  if (!Inside(std::min(x0, x), std::min(y0, y), std::max(x0, x) + 1LL, std::max(y0, y) + 1LL))
    return;
  const auto near = [this](int px, int py) {
    return px >= -Margin && py >= -Margin && px < width_ + Margin && py < height_ + Margin;
  };
  if (near(x0, y0) && near(x, y)) {
    shapes_ += "<line class=\"line\" x1=\"" + std::to_string(x0) + ".5\" y1=\"" +
               std::to_string(y0) + ".5\" x2=\"" + std::to_string(x) + ".5\" y2=\"" +
               std::to_string(y) + ".5\" stroke=\"" + Hex(pen_) + "\"/>\n";
    return;
  }
  // Readers that draw in fixed point (cairo's librsvg among them) lose a line whose end lies
  // millions of pixels away; only the part over the picture, and a little beyond, is written.
  double ax = x0 + 0.5, ay = y0 + 0.5, bx = x + 0.5, by = y + 0.5;
  if (!ClipSegment(ax, ay, bx, by, -Margin, -Margin, width_ + Margin, height_ + Margin)) return;
  shapes_ += "<line class=\"line\" x1=\"" + Decimal(ax) + "\" y1=\"" + Decimal(ay) + "\" x2=\"" +
             Decimal(bx) + "\" y2=\"" + Decimal(by) + "\" stroke=\"" + Hex(pen_) + "\"/>\n";
}

void SvgCanvas::SetBrush(Rgb color) {
  brush_ = color;
}

void SvgCanvas::FillRect(int left, int top, int right, int bottom) {
  FlushPixels();
  const int l = std::max(left, 0), t = std::max(top, 0);
  const int r = std::min(right, width_), b = std::min(bottom, height_);
  if (l >= r || t >= b) return;
  shapes_ += "<rect x=\"" + std::to_string(l) + "\" y=\"" + std::to_string(t) + "\" width=\"" +
             std::to_string(r - l) + "\" height=\"" + std::to_string(b - t) + "\" fill=\"" +
             Hex(brush_) + "\"/>\n";
}

void SvgCanvas::TextOut(int x, int y, std::string_view text, Rgb fontColor) {
  FlushPixels();
  const TextBox box =
      measure_ ? measure_(text) : TextBox{6 * static_cast<int>(text.size()), 13, 10};
  if (!Inside(x, y, static_cast<long long>(x) + std::max(box.width, 1),
              static_cast<long long>(y) + box.height))
    return;
  shapes_ += "<rect class=\"cell\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
             "\" width=\"" + std::to_string(box.width) + "\" height=\"" +
             std::to_string(box.height) + "\" fill=\"" + Hex(brush_) + "\"/>\n";
  shapes_ += "<text class=\"label\" x=\"" + std::to_string(x) + "\" y=\"" +
             std::to_string(static_cast<long long>(y) + box.ascent) + "\" fill=\"" +
             Hex(fontColor) + "\">" + Escaped(text) + "</text>\n";
}

std::string SvgCanvas::Document() {
  FlushPixels();
  const std::string w = std::to_string(width_), h = std::to_string(height_);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n<g font-family=\"" +
         Escaped(fontFamily_) + "\" font-size=\"" + std::to_string(fontPixels_) +
         "px\" font-stretch=\"semi-condensed\" stroke-width=\"1\">\n" + shapes_ + "</g>\n</svg>\n";
}
