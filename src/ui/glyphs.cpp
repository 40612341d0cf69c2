// The stock glyphs of the OK, Yes and Cancel buttons, drawn once here for every window.
#include "ui/glyphs.h"

#include <QPainter>
#include <QPixmap>

namespace {

template <class Draw>
QIcon Glyph(const QColor& colour, Draw draw) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  draw(p);
  p.end();
  return QIcon(pixmap);
}

}  // namespace

QIcon OkGlyph() {
  return Glyph(QColor(0, 128, 0), [](QPainter& p) {
    p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
  });
}

QIcon CancelGlyph() {
  return Glyph(QColor(192, 0, 0), [](QPainter& p) {
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
  });
}
