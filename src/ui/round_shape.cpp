// A round indicator: a circle with a black outline and a settable brush.
#include "ui/round_shape.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <algorithm>

namespace {

// To a screen reader a plain widget is a pane, which says nothing of a lamp.
QAccessibleInterface* LampInterface(const QString&, QObject* object) {
  if (auto* lamp = dynamic_cast<RoundShape*>(object))
    return new QAccessibleWidget(lamp, QAccessible::Indicator);
  return nullptr;
}

}  // namespace

RoundShape::RoundShape(QColor brush, QWidget* parent) : QWidget(parent), brush_(brush) {
  static const bool installed = [] {
    QAccessible::installFactory(LampInterface);
    return true;
  }();
  (void)installed;
}

void RoundShape::SetBrush(QColor brush) {
  if (brush == brush_) return;
  brush_ = brush;
  update();
}

void RoundShape::paintEvent(QPaintEvent*) {
  // The circle takes the shorter side and sits in the middle of the other one.
  const int d = std::min(width(), height());
  const QRect circle((width() - d) / 2, (height() - d) / 2, d - 1, d - 1);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(brush_);
  painter.drawEllipse(circle);
}
