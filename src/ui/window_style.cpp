// The fonts, colours and names that the main window's panels share.
#include "ui/window_style.h"

#include "image/picture_files.h"

QFont PixelFont(const QStringList& families, int pixels, bool bold, int stretch) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setStretch(stretch);
  return font;
}

// The picture's numbers are written in it too, and orvendel-sim draws them without a window.
QFont WindowFont() {
  return PictureFont();
}

QFont BoldFont(int pixels) {
  return PixelFont({"DejaVu Sans"}, pixels, true, QFont::SemiCondensed);
}

QFont ArrowFont(int pixels) {
  return PixelFont({"DejaVu Sans"}, pixels);
}

void SetColors(QWidget* w, QPalette::ColorRole background, QColor back, QPalette::ColorRole text,
               QColor fore) {
  QPalette p = w->palette();
  p.setColor(background, back);
  p.setColor(text, fore);
  w->setPalette(p);
}

void SetBackground(QWidget* w, QColor back, QColor fore) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, back);
  p.setColor(QPalette::Button, back);
  p.setColor(QPalette::WindowText, fore);
  p.setColor(QPalette::ButtonText, fore);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}
