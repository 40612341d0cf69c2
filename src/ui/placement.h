// Where the program's windows first appear.
#pragma once

#include <QScreen>
#include <QWidget>

// Centres the window, frame included where the system has drawn one, on its screen.
inline void CentreOnScreen(QWidget* w) {
  const QScreen* screen = w->screen();
  if (!screen) return;
  const QSize frame = w->frameGeometry().size();
  w->move(screen->availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
}
