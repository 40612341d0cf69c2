// The listing grid as a Qt table model: taons in the rows, A, B and x, y, z in the columns.
#include "ui/listing_model.h"

#include <cstring>

#include "ui/text.h"

ListingModel::ListingModel(QObject* parent) : QAbstractTableModel(parent) {
  // The array starts as null pointers, which strcmp in Refilled() must not be given.
  for (auto& h : shownHeaders_) h = "";
  pendingAnnouncement_.setSingleShot(true);
  pendingAnnouncement_.setTimerType(Qt::PreciseTimer);
  connect(&pendingAnnouncement_, &QTimer::timeout, this, &ListingModel::Refilled);
}

// The separator is applied as a cell is formatted, so the grid needs no refill, only a repaint.
void ListingModel::SetSeparator(char separator) {
  separator_ = separator;
  Refilled();
}

void ListingModel::RefilledAtDisplayPace() {
  // A refill 5 ms after the last announcement starts the timer for the remaining 11 ms. Refills
  // until then start nothing more: views read the grid as it is when the timer fires.
  if (!sinceAnnounced_.isValid() || sinceAnnounced_.elapsed() >= FrameMs) {
    Refilled();
  } else if (!pendingAnnouncement_.isActive()) {
    pendingAnnouncement_.start(FrameMs - static_cast<int>(sinceAnnounced_.elapsed()));
  }
}

void ListingModel::Refilled() {
  // This announcement covers a waiting one too.
  pendingAnnouncement_.stop();
  sinceAnnounced_.start();
  // The run loop refills after every step; one signal each and the view repaints at its pace.
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
  bool headersChanged = false, cornerChanged = false;
  for (int col = 0; col < ListingColumns; ++col) {
    // Only the pointer is kept for the next comparison, so the text it points to must outlive this
    // call.
    const char* text = grid_.at(col, 0).text;
    if (std::strcmp(text, shownHeaders_[col]) == 0) continue;
    shownHeaders_[col] = text;
    (col == 0 ? cornerChanged : headersChanged) = true;
  }
  if (headersChanged) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  // The corner is no section of either header, so headerDataChanged cannot report it.
  if (cornerChanged) emit CornerChanged();
}

QString ListingModel::CellText(int col, int row) const {
  if (col < 0 || col >= ListingColumns || row < 0 || row >= ListingRows) return {};
  return ToQt(ListingText(grid_, col, row, separator_));
}

// The fixed row is not counted, and a cell has no children, hence 0 under a valid parent.
int ListingModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ListingRows - 1;
}

int ListingModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ListingColumns - 1;
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // The table's cell (0, 0) is the grid's (1, 1).
  if (role == Qt::DisplayRole) return CellText(index.column() + 1, index.row() + 1);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::DisplayRole)
    return orientation == Qt::Horizontal ? CellText(section + 1, 0) : CellText(0, section + 1);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags ListingModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
