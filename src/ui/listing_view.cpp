// The listing table on screen: fixed header row and column, a painted corner cell, and one
// double-click signal for the whole grid.
#include "ui/listing_view.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <algorithm>

#include "ui/cell_tips.h"
#include "ui/listing_model.h"
#include "ui/text.h"

ListingView::ListingView(ListingModel& model, QWidget* parent) : QTableView(parent), model_(model) {
  setModel(&model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A block of cells, as in a spreadsheet, so that it can be copied in one piece.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setWordWrap(false);
  // Tab goes on to the next control, as everywhere else in the window: it went round the 240
  // cells for ever, and the keyboard never left the grid.
  setTabKeyNavigation(false);
  // A cell too narrow for its text shows what fits, as the classic grid does.
  setTextElideMode(Qt::ElideNone);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->viewport()->installEventFilter(this);
  }
  verticalHeader()->setDefaultSectionSize(RowHeight + GridLine);
  horizontalHeader()->setFixedHeight(RowHeight + GridLine);
  viewport()->installEventFilter(this);

  corner_ = findChild<QAbstractButton*>();
  if (corner_) corner_->installEventFilter(this);
  ExposeCorner();
  connect(&model_, &ListingModel::CornerChanged, this, [this] {
    ExposeCorner();
    if (corner_) corner_->update();
  });
  SetColumnWidth(52);
}

void ListingView::SetColumnWidth(int width) {
  columnWidth_ = width;
  const int section = std::max(width, 0) + GridLine;
  horizontalHeader()->setDefaultSectionSize(section);
  for (int c = 0; c < model_.columnCount(); ++c) horizontalHeader()->resizeSection(c, section);
  verticalHeader()->setFixedWidth(section);
}

void ListingView::ExposeCorner() {
  if (!corner_) return;
  // Painted by hand, so assistive technology learns the text only from these.
  const QString text = model_.CornerText();
  corner_->setText(text);
  corner_->setAccessibleName(text);
  // "=A=" says nothing when heard: the description tells what the flag is.
  const QString meaning = text.endsWith("true") ? "Close pairs of equal taons are removed"
                                                : "Close pairs of equal taons are not removed";
  corner_->setAccessibleDescription(meaning);
  // A screen reader walking the table meets Qt's own corner, which says nothing, and never
  // this button; the table tells it as it takes the keys.
  setAccessibleDescription(meaning);
}

bool ListingView::CornerClips(const QString& text) const {
  const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, corner_);
  return corner_->fontMetrics().horizontalAdvance(text) > corner_->width() - 2 * margin;
}

void ListingView::PaintCorner() {
  QPainter painter(corner_);
  QStyleOptionHeader option;
  option.initFrom(corner_);
  option.rect = corner_->rect();
  option.position = QStyleOptionHeader::OnlyOneSection;
  option.text = model_.CornerText();
  option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
}

bool ListingView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport() && AnswerCellTip(*this, event)) return true;
  // A right-click inside the selected block opens the menu for that block, as a spreadsheet's
  // does; the click would have made its one cell the selection, and Copy would copy only that.
  if (watched == viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
      selectionModel()->isSelected(indexAt(static_cast<QMouseEvent*>(event)->position().toPoint())))
    return true;
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (OnDoubleClick) OnDoubleClick();
    return watched == corner_;
  }
  if (watched == corner_) {
    switch (event->type()) {
      case QEvent::Paint:
        PaintCorner();
        return true;
      // Narrowed with the window, the corner shows "=A=" and hides whether pairs are removed.
      case QEvent::ToolTip:
        if (const QString text = model_.CornerText(); CornerClips(text))
          QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, corner_);
        else
          QToolTip::hideText();
        return true;
      // The corner is a fixed cell: a click on it selects nothing.
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        return true;
      default:
        break;
    }
  }
  return QTableView::eventFilter(watched, event);
}

QString ListingView::SelectedText() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return {};
  // The grid's cells lie one column and one row after the table's: its fixed ones come first.
  ListingBlock block{ListingColumns, 0, ListingRows, 0};
  for (const QModelIndex& index : selected) {
    block.firstCol = std::min(block.firstCol, index.column() + 1);
    block.lastCol = std::max(block.lastCol, index.column() + 1);
    block.firstRow = std::min(block.firstRow, index.row() + 1);
    block.lastRow = std::max(block.lastRow, index.row() + 1);
  }
  return ToQt(ListingAsText(model_.Grid(), model_.Separator(), block));
}

QString ListingView::WholeText() const {
  return ToQt(ListingAsText(model_.Grid(), model_.Separator()));
}

void ListingView::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    if (const QString text = SelectedText(); !text.isEmpty())
      QGuiApplication::clipboard()->setText(text);
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void ListingView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  auto add = [&](const char* name, const char* text, QKeySequence keys, auto then) {
    QAction* action = menu.addAction(text);
    action->setObjectName(name);
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, then);
    return action;
  };
  auto toClipboard = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
  add("CopyCells", "Copy", QKeySequence::Copy, [this, toClipboard] {
    toClipboard(SelectedText());
  })->setEnabled(selectionModel()->hasSelection());
  add("CopyListing", "Copy Listing", {}, [this, toClipboard] { toClipboard(WholeText()); });
  add("SelectAllCells", "Select All", QKeySequence::SelectAll, [this] { selectAll(); });
  menu.addSeparator();
  QAction* velocities = add("ShowVelocities", "Show Velocities", {}, [this] {
    if (OnToggleVelocities) OnToggleVelocities();
  });
  velocities->setCheckable(true);
  velocities->setChecked(ListsVelocities && ListsVelocities());
  menu.exec(event->globalPos());
}
