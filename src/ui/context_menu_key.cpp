// Shift+F10 as the Menu key: a context menu asked for from the keyboard, at the text cursor or
// the current cell of the control that has the focus.
#include "ui/context_menu_key.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

ContextMenuKey::ContextMenuKey(QObject* parent) : QObject(parent) {
  qApp->installEventFilter(this);
}

void ContextMenuKey::openMenu(QWidget* target, Qt::KeyboardModifiers modifiers) {
  // At a view's current cell or an editor's cursor, which a scrolled control gives in the
  // coordinates of its viewport; there the control takes it as it takes a right-click's.
  // Mapped from the control itself, the menu opened a header's width and height off the cell.
  const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  auto* scrolled = qobject_cast<QAbstractScrollArea*>(target);
  QWidget* receiver = scrolled ? scrolled->viewport() : target;
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, receiver->mapToGlobal(at), modifiers);
  // The viewport hands a menu it does not take on to the control, which must not open it anew.
  opening_ = true;
  QCoreApplication::sendEvent(receiver, &menu);
  opening_ = false;
}

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType() || opening_) return false;
  auto* widget = static_cast<QWidget*>(watched);
  // Qt's own menu for the Menu key, which it places from the control, not from its viewport.
  if (event->type() == QEvent::ContextMenu) {
    const auto* menu = static_cast<QContextMenuEvent*>(event);
    if (menu->reason() != QContextMenuEvent::Keyboard ||
        !qobject_cast<QAbstractScrollArea*>(widget))
      return false;
    openMenu(widget, menu->modifiers());
    return true;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier) return false;
  // A menu that is open has the keys; it opens no other.
  if (QApplication::activePopupWidget()) return false;
  QWidget* target = QApplication::focusWidget();
  if (!target || !target->isEnabled()) return false;
  openMenu(target, key->modifiers());
  return true;
}
