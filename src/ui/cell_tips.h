// Tips for the cells of the grids, which are narrower than the fifteen digits of a number.
#pragma once

#include <QString>

class QAbstractItemView;
class QEvent;
class QPoint;

// The whole text of the cell at a point of the view's viewport where the cell is too narrow
// for it; empty where all of it shows.
QString ClippedCellText(const QAbstractItemView& view, const QPoint& at);

// Answers a tip event on the view's viewport with that text, or hides the tip; false for any
// other event.
bool AnswerCellTip(const QAbstractItemView& view, QEvent* event);
