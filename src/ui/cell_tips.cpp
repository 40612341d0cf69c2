// Tips for the cells of the grids.
#include "ui/cell_tips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

QString ClippedCellText(const QAbstractItemView& view, const QPoint& at) {
  const QModelIndex index = view.indexAt(at);
  if (!index.isValid()) return {};
  const QString text = index.data(Qt::DisplayRole).toString();
  // The item delegate's margin on either side of the text.
  const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  const int room = view.visualRect(index).width() - 2 * margin;
  return view.fontMetrics().horizontalAdvance(text) > room ? text : QString();
}

bool AnswerCellTip(const QAbstractItemView& view, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  if (const QString text = ClippedCellText(view, help->pos()); !text.isEmpty()) {
    QToolTip::showText(help->globalPos(), text, view.viewport(),
                       view.visualRect(view.indexAt(help->pos())));
  } else {
    QToolTip::hideText();
  }
  return true;
}
