// Shift+F10 opens the context menu of the control that has the focus, as the Menu key does: many
// keyboards have no Menu key, and Shift+F10 is the other key for it on the classic desktop. Both
// open it at the current cell of a table.
#pragma once

#include <QObject>

class QWidget;

class ContextMenuKey : public QObject {
 public:
  // Answers the key in every window of the application while it lives.
  explicit ContextMenuKey(QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openMenu(QWidget* target, Qt::KeyboardModifiers modifiers);
  bool opening_ = false;
};
