// The listing grid as a Qt table model: taons in the rows, A, B and x, y, z in the columns.
#pragma once

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QTimer>
#include <array>

#include "model/listing.h"

// Row 0 and column 0 of the grid are the fixed cells: they are the header texts here, and the
// grid's corner cell is CornerText(). Values are formatted only when a view asks for a cell,
// which it does for the cells it paints.
class ListingModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ListingModel(QObject* parent = nullptr);

  // FillListing writes here; call Refilled() afterwards.
  ListingGrid& Grid() { return grid_; }
  const ListingGrid& Grid() const { return grid_; }
  // One change for the whole grid, and one for the headers when their texts changed.
  void Refilled();
  // Refilled, but at most once a display frame: the run loop refills after every step, and
  // a repaint of the table costs several steps. The last refill is always announced.
  void RefilledAtDisplayPace();
  static constexpr int FrameMs = 16;

  // The text of the grid's cell (col, row), fixed cells included.
  QString CellText(int col, int row) const;
  QString CornerText() const { return CellText(0, 0); }
  char Separator() const { return separator_; }
  void SetSeparator(char separator);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  void CornerChanged();

 private:
  ListingGrid grid_;
  // The fixed texts as last announced, to tell whether the headers need repainting.
  std::array<const char*, ListingColumns> shownHeaders_{};
  char separator_ = '.';
  QElapsedTimer sinceAnnounced_;
  QTimer pendingAnnouncement_;
};
