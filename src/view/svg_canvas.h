// A canvas that writes SVG: the views' lines, dots, rectangles and texts as vector shapes, for
// pictures that print at any size.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "view/canvas.h"

class SvgCanvas : public Canvas {
 public:
  // A text's cell as the screen's font lays it out: its advance, height and baseline.
  struct TextBox {
    int width, height, ascent;
  };
  using Measure = std::function<TextBox(std::string_view text)>;

  // Without `measure`, cells are 6 pixels a character by 13, the baseline at 10.
  SvgCanvas(int width, int height, Measure measure = {}, std::string fontFamily = "DejaVu Sans",
            int fontPixels = 11);

  // Four pixels of one colour set in a row as a 2 × 2 square, as a taon's dot is drawn, become
  // one dot (class "dot"); any other pixel is a small dot of its own (class "pixel").
  void SetPixel(int x, int y, Rgb color) override;
  void SetPen(Rgb color) override;
  void MoveTo(int x, int y) override;
  // A line between the centres of its two end pixels (class "line"); none to the pen's point.
  void LineTo(int x, int y) override;
  void SetBrush(Rgb color) override;
  void FillRect(int left, int top, int right, int bottom) override;
  // The cell as a rectangle, then the text (class "label") on its baseline.
  void TextOut(int x, int y, std::string_view text, Rgb fontColor) override;

  // The whole document, shapes in drawing order, so later ones cover earlier ones as on screen.
  std::string Document();

 private:
  struct Pixel {
    int x, y;
    Rgb color;
  };
  // Pixels that may still become a dot.
  void FlushPixels();
  void EmitPixel(const Pixel& p);
  bool Inside(long long left, long long top, long long right, long long bottom) const;

  int width_, height_;
  Measure measure_;
  std::string fontFamily_;
  int fontPixels_;
  Rgb pen_ = Colors::Black, brush_ = Colors::White;
  int penX_ = 0, penY_ = 0;
  std::vector<Pixel> pending_;
  std::string shapes_;
};
