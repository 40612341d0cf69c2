// The program's picture, drawn in code so the window and the About box need no image files.
#include "ui/program_icon.h"

#include <QPainter>

QPixmap ProgramIconPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 64.0, size / 64.0);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 8, 8);
  const QPointF a(14, 48), b(50, 48), c(32, 14), d(38, 34);
  p.setPen(QPen(QColor(255, 0, 0), 2.5));
  p.drawLine(b, c);
  p.drawLine(c, a);
  p.drawLine(a, d);
  p.drawLine(b, d);
  p.drawLine(c, d);
  p.setPen(QPen(Qt::white, 2.5));
  p.drawLine(a, b);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 255, 0));
  for (QPointF q : {a, b, c, d}) p.drawEllipse(q, 4, 4);
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) icon.addPixmap(ProgramIconPixmap(size));
  return icon;
}
