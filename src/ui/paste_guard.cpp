// Pastes of an empty clipboard or X11 selection stopped before Qt's text controls see them.
#include "ui/paste_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

namespace {

class PasteFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
          return !ClipboardHoldsText(QClipboard::Clipboard);
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection())
          return !ClipboardHoldsText(QClipboard::Selection);
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

bool HoldsPastableText(const QMimeData* data) {
  return data && data->hasText() && !data->text().isEmpty();
}

bool ClipboardHoldsText(QClipboard::Mode mode) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard && HoldsPastableText(clipboard->mimeData(mode));
}

bool GuardedPlainTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  return HoldsPastableText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void GuardedPlainTextEdit::insertFromMimeData(const QMimeData* source) {
  if (HoldsPastableText(source)) QPlainTextEdit::insertFromMimeData(source);
}

void GuardPaste(QLineEdit* box) {
  box->installEventFilter(new PasteFilter(box));
}
