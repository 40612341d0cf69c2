// A pixel canvas in memory, for tests: a pixel buffer and a record of every text written.
#pragma once

#include <string>
#include <vector>

#include "view/pixel_canvas.h"

class MemoryCanvas : public PixelCanvas {
 public:
  // Each text fills a cell of this many pixels per character, and this height, with the brush.
  static constexpr int CharWidth = 6;
  static constexpr int CellHeight = 13;

  struct Text {
    int x, y;
    std::string text;
    Rgb color;
    Rgb brush;
    friend bool operator==(const Text&, const Text&) = default;
  };

  // Starts filled with `background`.
  MemoryCanvas(int width, int height, Rgb background = Colors::White);

  void SetPixel(int x, int y, Rgb color) override;
  void TextOut(int x, int y, std::string_view text, Rgb fontColor) override;
  int SurfaceWidth() const override { return width_; }
  int SurfaceHeight() const override { return height_; }

  // The pixel at (x, y); outside the buffer, the background it was made with.
  Rgb Pixel(int x, int y) const;
  const std::vector<Text>& Texts() const { return texts_; }
  // How many pixels hold `color`.
  int CountOf(Rgb color) const;
  // Pixels that are not `color`, in row order.
  struct Point {
    int x, y;
    friend bool operator==(const Point&, const Point&) = default;
  };
  std::vector<Point> PixelsNot(Rgb color) const;

 private:
  int width_, height_;
  Rgb background_;
  std::vector<Rgb> pixels_;
  std::vector<Text> texts_;
};
