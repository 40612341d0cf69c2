// The drawing canvas of the main window: a QImage the size of the drawing area.
#pragma once

#include <QFont>
#include <QImage>
#include <functional>

#include "view/pixel_canvas.h"

// The views draw here at any time, not only inside a paint request; the widget that shows the
// image is told once per batch of drawing (the first change after it last painted).
class QImageCanvas : public PixelCanvas {
 public:
  explicit QImageCanvas(QFont font);

  void SetPixel(int x, int y, Rgb color) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void TextOut(int x, int y, std::string_view text, Rgb fontColor) override;
  int SurfaceWidth() const override { return image_.width(); }
  int SurfaceHeight() const override { return image_.height(); }

  // A new size keeps what overlaps the old picture and fills the rest with `background`.
  void Resize(int width, int height, QColor background);
  void SetFont(const QFont& font);

  const QImage& Image() const { return image_; }
  // Called on the first change after MarkShown(): the owner schedules a repaint there.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
  // The picture has been put on the screen; the next change asks for a repaint again.
  void MarkShown() { changed_ = false; }

 private:
  void Changed();

  QImage image_;
  QFont font_;
  std::function<void()> onChange_;
  bool changed_ = false;
};
