// A canvas built on single pixels: pen, brush, lines and filled rectangles drawn by SetPixel.
#pragma once

#include "view/canvas.h"

// Subclasses supply the surface (SetPixel, its size and TextOut); this class keeps the pen and
// the brush and rasterises lines and rectangles pixel-exactly, the same way on every platform.
class PixelCanvas : public Canvas {
 public:
  void SetPen(Rgb color) override { pen_ = color; }
  void MoveTo(int x, int y) override;
  // Integer lines as the classic desktop GDI draws them: one pixel per column (or row) on the
  // major axis, the nearest pixel on the other, a tie going to the smaller coordinate; the start
  // pixel is drawn and the end pixel is not, so a line to the pen's own point draws nothing.
  void LineTo(int x, int y) override;
  void SetBrush(Rgb color) override { brush_ = color; }
  void FillRect(int left, int top, int right, int bottom) override;

  Rgb Pen() const { return pen_; }
  Rgb Brush() const { return brush_; }
  int PenX() const { return penX_; }
  int PenY() const { return penY_; }

  // The surface is [0, SurfaceWidth()) × [0, SurfaceHeight()); lines and fills skip what lies
  // beyond it without visiting it, so a far-away point costs nothing.
  virtual int SurfaceWidth() const = 0;
  virtual int SurfaceHeight() const = 0;

 private:
  Rgb pen_ = Colors::Black;
  Rgb brush_ = Colors::White;
  int penX_ = 0, penY_ = 0;
};
