// The drawing canvas of the main window: a QImage the size of the drawing area.
#include "ui/image_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

QRgb ToQRgb(Rgb c) {
  return qRgb(c.r, c.g, c.b);
}

}  // namespace

QImageCanvas::QImageCanvas(QFont font) : image_(0, 0, QImage::Format_RGB32) {
  SetFont(font);
}

void QImageCanvas::SetFont(const QFont& font) {
  font_ = font;
  // Labels are pixel text on a solid cell, as on the classic bitmap-font canvas: no blending.
  font_.setStyleStrategy(QFont::NoAntialias);
}

void QImageCanvas::Changed() {
  if (changed_) return;
  changed_ = true;
  if (onChange_) onChange_();
}

void QImageCanvas::SetPixel(int x, int y, Rgb color) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToQRgb(color);
  Changed();
}

void QImageCanvas::FillRect(int left, int top, int right, int bottom) {
  // Same clipping as the pixel loop of PixelCanvas, a row at a time.
  const int l = std::max(left, 0), t = std::max(top, 0);
  const int r = std::min(right, image_.width()), b = std::min(bottom, image_.height());
  if (l >= r || t >= b) return;
  const QRgb value = ToQRgb(Brush());
  for (int y = t; y < b; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(line + l, line + r, value);
  }
  Changed();
}

void QImageCanvas::TextOut(int x, int y, std::string_view text, Rgb fontColor) {
  if (image_.isNull()) return;
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics(font_);
  QPainter painter(&image_);
  painter.setFont(font_);
  // The cell is the text's advance by the font's height, filled with the brush.
  painter.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()),
                   QColor(ToQRgb(Brush())));
  painter.setPen(QColor(ToQRgb(fontColor)));
  painter.drawText(QPoint(x, y + metrics.ascent()), s);
  painter.end();
  Changed();
}

void QImageCanvas::Resize(int width, int height, QColor background) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == image_.width() && height == image_.height()) return;
  QImage next(width, height, QImage::Format_RGB32);
  next.fill(background);
  if (!image_.isNull()) {
    QPainter painter(&next);
    painter.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
  Changed();
}
