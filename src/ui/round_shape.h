// A round indicator: a circle with a black outline and a settable brush.
#pragma once

#include <QColor>
#include <QWidget>

class RoundShape : public QWidget {
 public:
  RoundShape(QColor brush, QWidget* parent);

  void SetBrush(QColor brush);
  QColor Brush() const { return brush_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor brush_;
};
