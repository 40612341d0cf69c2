// The drawing canvas of the main window: a QImage the size of the drawing area.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
  // Records that `r` may now differ from the colour of the last whole fill.
  void Touched(QRect r);
  void Fill(const QRect& r, QRgb value);
  // A label as the painter draws it on its cell: opaque pixels are the cell and the glyphs,
  // transparent ones are left alone; `offset` is its top-left corner from the text's point.
  struct TextStamp {
    std::string text;
    QRgb fore, back;
    QPoint offset;
    QImage pixels;
  };
  const TextStamp& StampOf(std::string_view text, QRgb fore, QRgb back);

  QImage image_;
  QFont font_;
  QFontMetrics metrics_{font_};
  // The views erase the whole picture before every drawing, at every step of a run: when it
  // was all one colour but a few small places, refilling those places is the same erase.
  std::optional<QRgb> uniform_;
  std::vector<QRect> touched_;
  bool tooManyTouched_ = false;
  // Texts drawn once, then copied: shaping and painting a label costs more than a dot.
  std::vector<TextStamp> stamps_;
  std::function<void()> onChange_;
  bool changed_ = false;
};
