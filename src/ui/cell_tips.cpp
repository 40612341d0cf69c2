// Tips for the cells of the grids and the editor's boxes.
#include "ui/cell_tips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

// Gives an empty text for a point on no cell, as below the last row, so the caller needs no
// separate test for it. The width is measured in the view's own font.
QString ClippedCellText(const QAbstractItemView& view, const QPoint& at) {
  const QModelIndex index = view.indexAt(at);
  if (!index.isValid()) return {};
  const QString text = index.data(Qt::DisplayRole).toString();
  // The item delegate's margin on either side of the text.
  const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  const int room = view.visualRect(index).width() - 2 * margin;
  // With a cell 60 pixels wide and a margin of 3, room is 54: a text 55 wide is returned, one of
  // exactly 54 counts as showing whole.
  return view.fontMetrics().horizontalAdvance(text) > room ? text : QString();
}

// The event must be one sent to the viewport: its position goes unmapped to indexAt and
// visualRect, which both work in viewport coordinates.
bool AnswerCellTip(const QAbstractItemView& view, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  if (const QString text = ClippedCellText(view, help->pos()); !text.isEmpty()) {
    // The cell's rectangle bounds the tip, which goes once the mouse leaves that cell.
    QToolTip::showText(help->globalPos(), text, view.viewport(),
                       view.visualRect(view.indexAt(help->pos())));
  } else {
    QToolTip::hideText();
  }
  return true;
}

// Fills a frame option as the box would for its own painting, so that the style itself says how
// much of the box is left for text.
QString ClippedBoxText(const QLineEdit& box) {
  QStyleOptionFrame frame;
  frame.initFrom(&box);
  frame.rect = box.rect();
  frame.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
  const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &box);
  // Qt's own margin of two pixels on either side of the text, inside the text margins.
  const QMargins margins = box.textMargins();
  // Contents 117 pixels wide with no text margins leave a room of 113.
  const int room = contents.width() - margins.left() - margins.right() - 2 * 2;
  const QString text = box.displayText();
  return box.fontMetrics().horizontalAdvance(text) > room ? text : QString();
}

bool AnswerBoxTip(QLineEdit& box, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  if (const QString text = ClippedBoxText(box); !text.isEmpty()) {
    QToolTip::showText(help->globalPos(), text, &box, box.rect());
  } else {
    QToolTip::hideText();
  }
  return true;
}
