// What a paste may put into the program's text entries: nothing from an empty clipboard, and no
// blanks around a number.
#include "ui/paste_guard.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QValidator>
#include <algorithm>

namespace {

// Ctrl+Shift+Insert pastes the selection where the keys follow X11's scheme, as Qt's own paste
// takes it; the other paste keys the clipboard.
QClipboard::Mode PasteSource(const QKeyEvent* key) {
  const bool selection = key->key() == Qt::Key_Insert &&
                         key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                         QGuiApplication::clipboard()->supportsSelection();
  return selection ? QClipboard::Selection : QClipboard::Clipboard;
}

class PasteFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (const auto* key = static_cast<QKeyEvent*>(event); key->matches(QKeySequence::Paste))
          return !ClipboardHoldsText(PasteSource(key));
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

// Where nothing else trims a text that lands in a number box, as a blank typed at either end.
class AroundTrimmed : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    const QString trimmed = input.trimmed();
    if (trimmed.size() != input.size()) {
      qsizetype lead = 0;
      while (lead < input.size() && input[lead].isSpace()) ++lead;
      pos = static_cast<int>(std::clamp<qsizetype>(pos - lead, 0, trimmed.size()));
      input = trimmed;
    }
    return Acceptable;
  }
};

// Ends the box's current edit, so that what comes next is an edit of its own for Ctrl+Z, as
// Qt's own paste has it: insert() joins the typing before and after it to the paste. A move of
// the cursor is what ends an edit; replacing a selection ends one by itself.
void EndEdit(QLineEdit* box) {
  if (box->hasSelectedText() || box->text().isEmpty()) return;
  const int at = box->cursorPosition();
  box->setCursorPosition(at > 0 ? at - 1 : at + 1);
  box->setCursorPosition(at);
}

// The text of the clipboard or selection inserted trimmed, as one edit that Ctrl+Z takes back.
void PasteTrimmed(QLineEdit* box, QClipboard::Mode mode) {
  if (box->isReadOnly() || !ClipboardHoldsText(mode)) return;
  EndEdit(box);
  box->insert(QGuiApplication::clipboard()->text(mode).trimmed());
  EndEdit(box);
}

bool IsPasteOf(const QAction* action) {
  return action->objectName() == "edit-paste" ||
         action->text().section('\t', 0, 0) == QLineEdit::tr("&Paste");
}

// The pastes by key, by middle click and from the box's menu, and the drops, which would
// otherwise insert the blanks for the validator to trim.
class TrimmedPastes : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A box being destroyed is a QWidget by then, and its focus-out still comes through here.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return QObject::eventFilter(watched, event);
    switch (event->type()) {
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Paste)) break;
        PasteTrimmed(box, PasteSource(key));
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection())
          break;
        if (ClipboardHoldsText(QClipboard::Selection)) box->deselect();
        PasteTrimmed(box, QClipboard::Selection);
        return true;
      case QEvent::Drop: {
        // The box's own drop, of the trimmed text: a drop from the box itself moves its text,
        // which Qt's drop alone knows how to do.
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        if (drop->source() == box || !data || data->hasUrls() || !data->hasText()) break;
        const QString trimmed = data->text().trimmed();
        if (trimmed == data->text()) break;
        QMimeData text;
        text.setText(trimmed);
        QDropEvent dropped(drop->position(), drop->possibleActions(), &text, drop->buttons(),
                           drop->modifiers());
        QCoreApplication::sendEvent(box, &dropped);
        drop->setDropAction(dropped.dropAction());
        drop->setAccepted(dropped.isAccepted());
        return true;
      }
      case QEvent::ContextMenu: {
        // The box's own menu, but for where its Paste goes.
        QMenu* menu = box->createStandardContextMenu();
        for (QAction* action : menu->actions()) {
          if (!IsPasteOf(action)) continue;
          QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
          connect(action, &QAction::triggered, box,
                  [box] { PasteTrimmed(box, QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      }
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

void GuardedPlainTextEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::InsertLineSeparator)) {
    const bool keypad = event->key() == Qt::Key_Enter;
    QKeyEvent enter(event->type(), keypad ? Qt::Key_Enter : Qt::Key_Return,
                    keypad ? Qt::KeypadModifier : Qt::NoModifier, "\r", event->isAutoRepeat());
    QPlainTextEdit::keyPressEvent(&enter);
    event->setAccepted(enter.isAccepted());
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// Ignored, a drag goes on to the window.
void GuardedPlainTextEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) return event->ignore();
  QPlainTextEdit::dragEnterEvent(event);
}

void GuardedPlainTextEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) return event->ignore();
  QPlainTextEdit::dragMoveEvent(event);
}

void GuardedPlainTextEdit::dropEvent(QDropEvent* event) {
  if (event->mimeData()->hasUrls()) return event->ignore();
  QPlainTextEdit::dropEvent(event);
}

void GuardPaste(QLineEdit* box) {
  box->installEventFilter(new PasteFilter(box));
}

void TrimAroundPastes(QLineEdit* box) {
  box->installEventFilter(new TrimmedPastes(box));
  box->setValidator(new AroundTrimmed(box));
}
