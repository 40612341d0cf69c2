// The widget that shows the drawing canvas and reports mouse presses in the picture.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "view/view_commands.h"

class QImageCanvas;

class DrawingArea : public QWidget {
 public:
  DrawingArea(QImageCanvas& canvas, QWidget* parent);

  // update(), but at most once a display frame after the last paint: the run loop draws a
  // picture after every step, and nobody sees more of them than the screen shows.
  void UpdateAtDisplayPace();
  static constexpr int FrameMs = 16;
  // Whether the run loop's step should draw: a frame since the last paint and since the last
  // step told so. A paint can be a while on its way (a hidden window gets none), and every step
  // meanwhile would draw again, and write its held frames, for nobody.
  bool FrameDue();

  std::function<void(MouseButton, int x, int y)> OnMouseDown;
  std::function<void(MouseButton, int x, int y)> OnMouseUp;

 protected:
  // Only shows the picture: the views draw into the canvas themselves.
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImageCanvas& canvas_;
  QElapsedTimer sincePainted_;
  QElapsedTimer sinceDue_;
  QTimer pendingUpdate_;
};
