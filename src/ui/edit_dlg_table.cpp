// The gravon editor's table: its set-up, its menu, how it answers the mouse and the keys, and
// what its cells read.
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>

#include "ui/cell_tips.h"
#include "ui/edit_dlg.h"
#include "ui/paste_guard.h"

namespace {

constexpr int TableRowHeight = 18;
constexpr int TableColumnWidth = 60;

// The header row is as high as every other row.
class HeaderRow : public QHeaderView {
 public:
  explicit HeaderRow(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
  QSize sizeHint() const override {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(TableRowHeight);
    return s;
  }
};

}  // namespace

void TEditDlg::CreateTable() {
  daonsTable_ = new QTableWidget(MaxTaons, TableColumns, this);
  daonsTable_->setObjectName("DaonsTable");
  daonsTable_->setGeometry(386, 2, 397, 399);
  daonsTable_->setHorizontalHeader(new HeaderRow(daonsTable_));

  QHeaderView* top = daonsTable_->horizontalHeader();
  top->setMinimumSectionSize(1);
  top->setDefaultSectionSize(TableColumnWidth);
  top->setSectionResizeMode(QHeaderView::Fixed);
  top->setSectionsClickable(false);
  top->setHighlightSections(false);
  QHeaderView* side = daonsTable_->verticalHeader();
  side->hide();
  side->setMinimumSectionSize(1);
  side->setDefaultSectionSize(TableRowHeight);
  side->setSectionResizeMode(QHeaderView::Fixed);

  daonsTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  daonsTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  daonsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  daonsTable_->setSelectionMode(QAbstractItemView::SingleSelection);
  daonsTable_->setSelectionBehavior(QAbstractItemView::SelectItems);
  daonsTable_->setTabKeyNavigation(false);
  daonsTable_->setWordWrap(false);

  for (int c = 0; c < TableColumns; ++c)
    daonsTable_->setHorizontalHeaderItem(c, new QTableWidgetItem);
  const QPalette palette = daonsTable_->palette();
  for (int r = 0; r < MaxTaons; ++r) {
    // The number column looks like the header and cannot be selected or made current.
    auto* number = new QTableWidgetItem;
    number->setFlags(Qt::NoItemFlags);
    number->setBackground(palette.button());
    number->setForeground(palette.buttonText());
    daonsTable_->setItem(r, 0, number);
    for (int c = 1; c < TableColumns; ++c) {
      auto* cell = new QTableWidgetItem;
      cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      daonsTable_->setItem(r, c, cell);
    }
  }
  daonsTable_->setCurrentCell(0, 1);

  // A click also on the current cell, and a move of the current cell by keyboard or mouse.
  connect(daonsTable_, &QTableWidget::cellClicked, this, [this](int, int column) {
    if (column > 0) DaonsTableClick();
  });
  connect(daonsTable_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (row >= 0) DaonsTableClick();
  });
  // A double-click anywhere on the table switches it, the header row and number column included.
  daonsTable_->viewport()->installEventFilter(this);
  top->viewport()->installEventFilter(this);
  // Ctrl+V and the table's menu paste a block of taons.
  daonsTable_->installEventFilter(this);
  daonsTable_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(daonsTable_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(daonsTable_);
    menu.addAction("Copy Table", this, &TEditDlg::CopyTableClick)->setObjectName("CopyTable");
    QAction* paste = menu.addAction("Paste Taons", this, &TEditDlg::PasteClick);
    paste->setObjectName("PasteTaons");
    paste->setShortcut(QKeySequence::Paste);
    paste->setEnabled(ClipboardHoldsText(QClipboard::Clipboard));
    // The double-click's switch, for the keyboard.
    menu.addSeparator();
    QAction* velocities = menu.addAction("Show Velocities", this, &TEditDlg::DaonsTableDblClick);
    velocities->setObjectName("ShowVelocities");
    velocities->setCheckable(true);
    velocities->setChecked(editVeloMode_);
    menu.exec(daonsTable_->viewport()->mapToGlobal(at));
  });
}

int TEditDlg::CurrentTaon() const {
  const int row = daonsTable_->currentRow();
  return row < 0 ? 1 : row + 1;
}

QString TEditDlg::CellText(int col, int row) const {
  if (row == 0) return daonsTable_->horizontalHeaderItem(col)->text();
  return daonsTable_->item(row - 1, col)->text();
}

QString TEditDlg::TableText() const {
  QString text;
  for (int r = 0; r <= MaxTaons; ++r) {
    for (int c = 0; c < TableColumns; ++c) text += (c > 0 ? "\t" : "") + CellText(c, r);
    text += '\n';
  }
  return text;
}

bool TEditDlg::eventFilter(QObject* watched, QEvent* event) {
  if (auto* box = qobject_cast<QLineEdit*>(watched)) {
    if (AnswerBoxTip(*box, event)) return true;
    return QDialog::eventFilter(watched, event);
  }
  if (watched == daonsTable_->viewport() && AnswerCellTip(*daonsTable_, event)) return true;
  // The right button opens the table's menu only: choosing another taon with it would reload
  // the boxes and throw away what was typed there and not yet stored.
  if (watched == daonsTable_->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
       event->type() == QEvent::MouseButtonDblClick) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
    return true;
  if (watched == daonsTable_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event) == QKeySequence::Paste) {
    if (ClipboardHoldsText(QClipboard::Clipboard)) PasteClick();
    return true;
  }
  if (event->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    DaonsTableDblClick();
  return QDialog::eventFilter(watched, event);
}
