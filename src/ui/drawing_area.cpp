// The widget that shows the drawing canvas and reports mouse presses in the picture.
#include "ui/drawing_area.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <optional>

#include "image/image_canvas.h"

namespace {

// Buttons other than these three, such as the side buttons, give no value, and the press and
// release handlers then report nothing.
std::optional<MouseButton> ButtonOf(const QMouseEvent* event) {
  switch (event->button()) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// A plain widget is a pane to a screen reader, which says nothing of a picture.
QAccessibleInterface* PictureInterface(const QString&, QObject* object) {
  // Qt may ask this factory about any object, so null leaves the others to Qt's usual interfaces.
  // The class declares no Q_OBJECT, hence dynamic_cast and not qobject_cast.
  if (auto* area = dynamic_cast<DrawingArea*>(object))
    return new QAccessibleWidget(area, QAccessible::Graphic);
  return nullptr;
}

}  // namespace

DrawingArea::DrawingArea(QImageCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
  // A static local is initialized once, so a second area does not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(PictureInterface);
    return true;
  }();
  (void)installed;
  // Qt no longer clears the background before a paint, so paintEvent has to fill the whole exposed
  // region itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  pendingUpdate_.setSingleShot(true);
  pendingUpdate_.setTimerType(Qt::PreciseTimer);
  connect(&pendingUpdate_, &QTimer::timeout, this, [this] { update(); });
}

// Before the first paint, or 16 ms and more after the last one, the update is asked for at once. A
// call 5 ms after a paint starts the timer for the remaining 11 ms, and further calls while it
// runs add nothing.
void DrawingArea::UpdateAtDisplayPace() {
  if (!sincePainted_.isValid() || sincePainted_.elapsed() >= FrameMs) {
    update();
  } else if (!pendingUpdate_.isActive()) {
    pendingUpdate_.start(FrameMs - static_cast<int>(sincePainted_.elapsed()));
  }
}

// Answering true restarts sinceDue_, so a second call straight after it gives false. With the last
// paint 40 ms ago and the last true answer 10 ms ago, the answer is false until 6 ms more have
// gone.
bool DrawingArea::FrameDue() {
  for (const QElapsedTimer* since : {&sincePainted_, &sinceDue_})
    if (since->isValid() && since->elapsed() < FrameMs) return false;
  sinceDue_.start();
  return true;
}

void DrawingArea::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QImage& image = canvas_.Image();
  // Source and target use the same coordinates: the picture lies unscaled at the widget's top left
  // corner, which is why the mouse handlers can report positions without mapping them.
  for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), image, r);
  // Whatever the image does not cover (a resize not yet fitted) shows the window colour.
  const QRegion rest = event->region() - QRegion(image.rect());
  for (const QRect& r : rest) painter.fillRect(r, palette().window());
  canvas_.MarkShown();
  // UpdateAtDisplayPace and FrameDue both measure from this moment.
  sincePainted_.start();
}

void DrawingArea::mousePressEvent(QMouseEvent* event) {
  const auto button = ButtonOf(event);
  if (button && OnMouseDown) {
    const QPoint p = event->position().toPoint();
    OnMouseDown(*button, p.x(), p.y());
  }
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* event) {
  const auto button = ButtonOf(event);
  if (button && OnMouseUp) {
    const QPoint p = event->position().toPoint();
    OnMouseUp(*button, p.x(), p.y());
  }
}
