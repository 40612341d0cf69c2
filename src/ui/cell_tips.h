// Tips for the cells of the grids and the editor's boxes, which are narrower than the fifteen
// digits and the exponent of a number.
#pragma once

#include <QString>

class QAbstractItemView;
class QEvent;
class QLineEdit;
class QPoint;

// The whole text of the cell at a point of the view's viewport where the cell is too narrow
// for it; empty where all of it shows.
QString ClippedCellText(const QAbstractItemView& view, const QPoint& at);

// Answers a tip event on the view's viewport with that text, or hides the tip; false for any
// other event.
bool AnswerCellTip(const QAbstractItemView& view, QEvent* event);

// The whole text of a box too narrow for it; empty where all of it shows. The editor's boxes
// show a number from its start and cut off its exponent: -5.16309401923655E-21 reads as -5.163.
QString ClippedBoxText(const QLineEdit& box);

// Answers a tip event on the box with that text, or hides the tip; false for any other event.
bool AnswerBoxTip(QLineEdit& box, QEvent* event);
