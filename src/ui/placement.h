// Where the program's windows first appear.
#pragma once

#include <QScreen>
#include <QWidget>
#include <algorithm>

// Centres the window, frame included where the system has drawn one, on its screen. One larger
// than the screen (a small screen, a large scale factor) keeps its top-left corner on it, so that
// its title bar and menus can still be reached.
inline void CentreOnScreen(QWidget* w) {
  const QScreen* screen = w->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const QSize frame = w->frameGeometry().size();
  const QPoint centred = room.center() - QPoint(frame.width() / 2, frame.height() / 2);
  w->move(std::max(centred.x(), room.left()), std::max(centred.y(), room.top()));
}

// Puts the window to the right of `anchor`, else to its left; where neither side has its width
// but one has room for `narrowest`, it is made as narrow as that side, so that it covers none
// of `anchor`; else it goes where it fits on the screen. It is never taller than the screen.
inline void PlaceBeside(QWidget* w, const QWidget* anchor, int narrowest) {
  const QScreen* screen = anchor->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const QRect a = anchor->frameGeometry();
  constexpr int gap = 8;
  const int rightRoom = room.right() - a.right() - gap, leftRoom = a.left() - gap - room.left();
  const int frame = w->frameGeometry().width() - w->width();
  int width = w->frameGeometry().width();
  if (width > rightRoom && width > leftRoom && std::max(rightRoom, leftRoom) >= narrowest) {
    width = std::max(rightRoom, leftRoom);
    w->resize(width - frame, w->height());
  }
  // A window taller than the screen is made as high as the screen, so its foot (the plot's
  // buttons) stays in sight.
  const int frameHeight = w->frameGeometry().height() - w->height();
  if (w->frameGeometry().height() > room.height())
    w->resize(w->width(), room.height() - frameHeight);
  int x = a.right() + gap;
  if (width > rightRoom) x = a.left() - gap - width;
  if (x < room.left()) x = std::max(room.left(), room.right() - width);
  const int height = w->frameGeometry().height();
  const int y = std::clamp(a.top(), room.top(), std::max(room.top(), room.bottom() - height));
  w->move(x, y);
}
