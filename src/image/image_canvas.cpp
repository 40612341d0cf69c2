// The drawing canvas of the main window: a QImage the size of the drawing area.
#include "image/image_canvas.h"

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
  metrics_ = QFontMetrics(font_);
  // Stamps are not keyed by font, so those drawn with the old one must go.
  stamps_.clear();
}

void QImageCanvas::Changed() {
  if (changed_) return;
  // Set before the callback, so that drawing from inside it does not call it again.
  changed_ = true;
  if (onChange_) onChange_();
}

namespace {

constexpr size_t MaxTouched = 1024;

}  // namespace

// Without a known uniform colour nothing needs recording, because the next whole fill repaints
// every pixel anyway.
void QImageCanvas::Touched(QRect r) {
  if (!uniform_ || tooManyTouched_) return;
  r &= image_.rect();
  if (r.isEmpty()) return;
  // The four pixels of a dot make one place.
  if (!touched_.empty()) {
    // Only the latest place is tried. Pixels at (10, 10) and (13, 13) join into a 4 x 4 place,
    // while (10, 10) and (14, 10) would be 5 wide and stay apart. Untouched pixels inside the
    // joined box already have the fill colour, so refilling them is harmless.
    const QRect joined = touched_.back() | r;
    if (joined.width() <= 4 && joined.height() <= 4) {
      touched_.back() = joined;
      return;
    }
  }
  if (touched_.size() == MaxTouched) {
    // From here the list is incomplete, so the next whole fill must paint everything; that fill
    // also clears this flag.
    tooManyTouched_ = true;
    return;
  }
  touched_.push_back(r);
}

// Needs r to lie inside the image, as nothing is clipped here. QRect's right and bottom are
// inclusive, hence the + 1 and the <=.
void QImageCanvas::Fill(const QRect& r, QRgb value) {
  for (int y = r.top(); y <= r.bottom(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(line + r.left(), line + r.right() + 1, value);
  }
}

void QImageCanvas::SetPixel(int x, int y, Rgb color) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToQRgb(color);
  Touched(QRect(x, y, 1, 1));
  Changed();
}

// right and bottom are exclusive: FillRect(-5, 0, 10, 4) paints columns 0 to 9 and rows 0 to 3. An
// area that clips to nothing does not count as a change.
void QImageCanvas::FillRect(int left, int top, int right, int bottom) {
  // Same clipping as the pixel loop of PixelCanvas.
  const int l = std::max(left, 0), t = std::max(top, 0);
  const int r = std::min(right, image_.width()), b = std::min(bottom, image_.height());
  if (l >= r || t >= b) return;
  const QRgb value = ToQRgb(Brush());
  if (l == 0 && t == 0 && r == image_.width() && b == image_.height()) {
    // For 48 separate dots of 2 x 2 pixels on an 800 x 600 picture, this writes 192 pixels instead
    // of 480,000. It is right only if every drawing method reports what it changed through
    // Touched.
    if (uniform_ == value && !tooManyTouched_) {
      for (const QRect& place : touched_) Fill(place, value);
    } else {
      image_.fill(value);
    }
    uniform_ = value;
    touched_.clear();
    tooManyTouched_ = false;
  } else {
    const QRect place(QPoint(l, t), QPoint(r - 1, b - 1));
    Fill(place, value);
    Touched(place);
  }
  Changed();
}

namespace {

constexpr size_t MaxStamps = 128;

}  // namespace

// The reference returned points into stamps_ and holds only until the next call, which may clear
// or reallocate the vector.
const QImageCanvas::TextStamp& QImageCanvas::StampOf(std::string_view text, QRgb fore, QRgb back) {
  for (const TextStamp& stamp : stamps_)
    if (stamp.fore == fore && stamp.back == back && stamp.text == text) return stamp;
  if (stamps_.size() == MaxStamps) stamps_.clear();

  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // The cell is the text's advance by the font's height, filled with the brush; glyphs may
  // reach a little beyond it.
  const QRect cell(0, 0, metrics_.horizontalAdvance(s), metrics_.height());
  const QPoint baseline(0, metrics_.ascent());
  const QRect area = (cell | metrics_.boundingRect(s).translated(baseline)).adjusted(-2, -2, 2, 2);
  QImage pixels(area.size(), QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::transparent);
  QPainter painter(&pixels);
  // Brings area's top-left corner, usually negative because of the margin, to pixel (0, 0); the
  // stamp's offset undoes this when it is copied.
  painter.translate(-area.topLeft());
  painter.setFont(font_);
  painter.fillRect(cell, QColor(back));
  painter.setPen(QColor(fore));
  painter.drawText(baseline, s);
  // The painter must let go of the image before it is moved into the stamp.
  painter.end();
  stamps_.push_back({std::string(text), fore, back, area.topLeft(), std::move(pixels)});
  return stamps_.back();
}

void QImageCanvas::TextOut(int x, int y, std::string_view text, Rgb fontColor) {
  if (image_.isNull()) return;
  const TextStamp& stamp = StampOf(text, ToQRgb(fontColor), ToQRgb(Brush()));
  const QRect place = QRect(stamp.offset + QPoint(x, y), stamp.pixels.size()) & image_.rect();
  if (place.isEmpty()) return;
  for (int row = place.top(); row <= place.bottom(); ++row) {
    // For text at y = 20 with offset -2, row 18 reads stamp row 18 - 20 + 2 = 0. Where the image's
    // edge cuts the label, the loop starts further into the stamp.
    const int sy = row - y - stamp.offset.y();
    const QRgb* from = reinterpret_cast<const QRgb*>(stamp.pixels.constScanLine(sy));
    QRgb* to = reinterpret_cast<QRgb*>(image_.scanLine(row));
    for (int col = place.left(); col <= place.right(); ++col) {
      const QRgb p = from[col - x - stamp.offset.x()];
      // The format RGB32 expects 0xFF in the top byte.
      if (qAlpha(p) != 0) to[col] = p | 0xFF000000u;
    }
  }
  Touched(place);
  Changed();
}

void QImageCanvas::Resize(int width, int height, QColor background) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == image_.width() && height == image_.height()) return;
  QImage next(width, height, QImage::Format_RGB32);
  next.fill(background);
  // A painter on an image of no pixels only complains on the terminal.
  if (!image_.isNull() && !next.isNull()) {
    QPainter painter(&next);
    painter.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
  // The old picture and the background may differ in colour. touched_ can stay as it is: it is not
  // read again before a whole fill clears it.
  uniform_.reset();
  Changed();
}
