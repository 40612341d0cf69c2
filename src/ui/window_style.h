// The fonts, colours and names that the main window's panels share.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>
#include <QWidget>

// A font of an exact pixel size.
QFont PixelFont(const QStringList& families, int pixels, bool bold = false,
                int stretch = QFont::Unstretched);
// The classic form font is a narrow sans of 11 pixels; the condensed DejaVu Sans comes nearest
// in width, so the captions fit the controls as designed.
QFont WindowFont();
QFont BoldFont(int pixels);
// The arrows stand for the Wingdings characters of the classic buttons.
QFont ArrowFont(int pixels);

void SetColors(QWidget* w, QPalette::ColorRole background, QColor back, QPalette::ColorRole text,
               QColor fore);
// A button's background and caption colours; buttons paint their background in the Button role.
void SetBackground(QWidget* w, QColor back, QColor fore);

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}
