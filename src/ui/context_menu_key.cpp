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

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier) return false;
  // A menu that is open has the keys; it opens no other.
  if (QApplication::activePopupWidget()) return false;
  QWidget* target = QApplication::focusWidget();
  if (!target || !target->isEnabled()) return false;
  // At a view's current cell or an editor's cursor, which a scrolled control gives in the
  // coordinates of its viewport; there the control takes it as it takes a right-click's.
  // Mapped from the control itself, the menu opened a header's width and height off the cell.
  const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  auto* scrolled = qobject_cast<QAbstractScrollArea*>(target);
  QWidget* receiver = scrolled ? scrolled->viewport() : target;
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, receiver->mapToGlobal(at),
                         key->modifiers());
  QCoreApplication::sendEvent(receiver, &menu);
  return true;
}
