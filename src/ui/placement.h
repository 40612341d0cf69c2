// Where the program's windows first appear.
#pragma once

#include <QScreen>
#include <QWidget>
#include <algorithm>

// Centres the window, frame included where the system has drawn one, on its screen.
inline void CentreOnScreen(QWidget* w) {
  const QScreen* screen = w->screen();
  if (!screen) return;
  const QSize frame = w->frameGeometry().size();
  w->move(screen->availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
}

// Puts the window to the right of `anchor`, else to its left, else where it fits on the screen.
inline void PlaceBeside(QWidget* w, const QWidget* anchor) {
  const QScreen* screen = anchor->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const QRect a = anchor->frameGeometry();
  const QSize size = w->frameGeometry().size();
  int x = a.right() + 8;
  if (x + size.width() > room.right()) x = a.left() - 8 - size.width();
  if (x < room.left()) x = std::max(room.left(), room.right() - size.width());
  const int y = std::clamp(a.top(), room.top(), std::max(room.top(), room.bottom() - size.height()));
  w->move(x, y);
}
