// The listing table on screen: fixed header row and column, a painted corner cell, and one
// double-click signal for the whole grid.
#pragma once

#include <QTableView>
#include <functional>

class ListingModel;
class QAbstractButton;

class ListingView : public QTableView {
 public:
  ListingView(ListingModel& model, QWidget* parent);

  // All six columns, the fixed one included, share this width; rows are RowHeight high.
  void SetColumnWidth(int width);
  int ColumnWidth() const { return columnWidth_; }
  static constexpr int RowHeight = 18;
  // Grid lines lie between the cells, outside the cell sizes above.
  static constexpr int GridLine = 1;

  // A double-click on any cell, fixed cells included.
  std::function<void()> OnDoubleClick;
  // The context menu's Show Velocities, checked while ListsVelocities says so: the switch that
  // the double-click makes, for the keyboard.
  std::function<void()> OnToggleVelocities;
  std::function<bool()> ListsVelocities;

  QAbstractButton* CornerButton() const { return corner_; }

  // The selected cells as lines of tab-separated texts, as the grid shows them; empty when
  // nothing is selected. The clipboard gets them on Ctrl+C, and the whole grid, fixed cells
  // included, from the context menu's Copy Listing.
  QString SelectedText() const;
  QString WholeText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void PaintCorner();
  // Whether the corner is too narrow for the whole text.
  bool CornerClips(const QString& text) const;
  // The corner's text for assistive technology, as the other cells have theirs.
  void ExposeCorner();

  ListingModel& model_;
  QAbstractButton* corner_ = nullptr;
  int columnWidth_ = 0;
};
