// The gravon editor: a modal dialog that edits one taon at a time and the time step of the live
// model, lists every taon, and saves the structure.
#include "ui/edit_dlg.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "model/real_text.h"
#include "session/editor_commands.h"
#include "session/session.h"
#include "ui/cell_tips.h"
#include "ui/glyphs.h"
#include "ui/paste_guard.h"
#include "ui/placement.h"
#include "ui/seams.h"
#include "ui/text.h"

namespace {

constexpr int TableColumns = 6;
constexpr int TableRowHeight = 18;
constexpr int TableColumnWidth = 60;

const QColor Navy(0, 0, 128);
const QColor Blue(0, 0, 255);

char DecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  if (point.isEmpty() || point.front().unicode() > 0x7F) return '.';
  return point.front().toLatin1();
}

QString TextOf(long double x) {
  return ToQt(FormatReal(x, DecimalSeparator()));
}

// Only what a number needs can be typed into the number boxes: digits, both separators, the minus
// sign and backspace. Keys that type no character (arrows, Delete), the keys the dialog itself
// answers (Enter, Escape, Tab) and editing commands (Ctrl+A, C, V, X, Z) pass; pasted text is
// checked when it is stored, as typed text is.
bool IsNumberCharacter(QChar c) {
  return (c >= u'0' && c <= u'9') || c == u'\b' || c == u',' || c == u'-' || c == u'.';
}

bool TypesOtherCharacter(const QKeyEvent& e) {
  const Qt::KeyboardModifiers mods = e.modifiers();
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) return false;
  switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return false;
    default:
      break;
  }
  for (QChar c : e.text())
    if (!IsNumberCharacter(c)) return true;
  return false;
}

// The key filter of EditA to EditW and EditDT.
class NumberKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress)
      return TypesOtherCharacter(*static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::InputMethod) {
      for (QChar c : static_cast<QInputMethodEvent*>(event)->commitString())
        if (!IsNumberCharacter(c)) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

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

// A box shows a new value from its start, as a freshly loaded field does.
void Show(QLineEdit* box, const QString& text) {
  box->setText(text);
  box->setCursorPosition(0);
}

void SetColour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = w->palette();
  palette.setColor(role, colour);
  w->setPalette(palette);
}

void SetFont(QWidget* w, int pixels, bool bold) {
  QFont font = w->font();
  font.setPixelSize(pixels);
  font.setBold(bold);
  w->setFont(font);
}

}  // namespace

TEditDlg::TEditDlg(Model& m, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_(m) {
  setObjectName("EditDlg");
  setWindowTitle(" Editing of gravon's values");
  setFixedSize(787, 449);
  setModal(true);
  CreateControls();
  CreateTable();
  SetTabOrder();
  okBtn_->setFocus();
}

QLabel* TEditDlg::CreateLabel(const char* name, int left, int top, const QString& caption) {
  auto* label = new QLabel(caption, this);
  label->setObjectName(name);
  label->move(left, top);
  label->adjustSize();
  return label;
}

QLineEdit* TEditDlg::CreateNumberBox(const char* name, int left, int top, const QString& text) {
  auto* box = new QLineEdit(text, this);
  box->setObjectName(name);
  box->setGeometry(left, top, 121, 21);
  box->installEventFilter(keyFilter_);
  GuardPaste(box);
  TrimAroundPastes(box);
  return box;
}

void TEditDlg::CreateControls() {
  keyFilter_ = new NumberKeyFilter(this);

  QLabel* lGlob = CreateLabel("LGlob", 48, 8, "Global parametrs");
  CreateLabel("Label16", 40, 32, "Differential of time");
  QLabel* label15 = CreateLabel("Label15", 16, 53, "dt =");
  editDT_ = CreateNumberBox("EditDT", 40, 48, "0,01");
  QLabel* label12 = CreateLabel("Label12", 224, 8, "Gravon");
  numberOfTaon_ = CreateLabel("NumberOfTaon", 272, 5, "1");
  CreateLabel("Label1", 224, 32, "Parametrs");
  CreateLabel("Label2", 200, 56, "A =");
  editA_ = CreateNumberBox("EditA", 224, 48, "0");
  CreateLabel("Label3", 200, 88, "B =");
  editB_ = CreateNumberBox("EditB", 224, 80, "0");
  CreateLabel("Label4", 224, 112, "Coordinats");
  CreateLabel("Label5", 200, 136, "X =");
  editX_ = CreateNumberBox("EditX", 224, 128, "0");
  CreateLabel("Label6", 200, 168, "Y =");
  editY_ = CreateNumberBox("EditY", 224, 160, "0");
  CreateLabel("Label7", 200, 200, "Z =");
  editZ_ = CreateNumberBox("EditZ", 224, 192, "0");
  CreateLabel("Label8", 224, 224, "VeloCity");
  CreateLabel("Label9", 200, 248, "V =");
  editV_ = CreateNumberBox("EditV", 224, 240, "0");
  CreateLabel("Label10", 200, 280, "U =");
  editU_ = CreateNumberBox("EditU", 224, 272, "0");
  CreateLabel("Label11", 200, 312, "W =");
  editW_ = CreateNumberBox("EditW", 224, 304, "0");
  QLabel* label13 = CreateLabel("Label13", 16, 400, "FileName");

  for (QLabel* navy : {lGlob, label12, label13}) {
    SetFont(navy, 13, false);
    SetColour(navy, QPalette::WindowText, Navy);
  }
  SetFont(label15, 13, false);
  SetFont(numberOfTaon_, 16, true);
  for (QLabel* label : {lGlob, label15, label12, numberOfTaon_, label13}) label->adjustSize();

  daoTrue_ = new QCheckBox("There is Gravon", this);
  daoTrue_->setObjectName("DaoTrue");
  // Wide enough for its caption in whatever font the desktop gives us.
  daoTrue_->setGeometry(224, 344, std::max(97, daoTrue_->sizeHint().width()), 17);

  submit_ = new QPushButton(OkGlyph(), "&Yes", this);
  submit_->setObjectName("Submit");
  submit_->setGeometry(200, 371, 75, 25);
  saveas_ = new QPushButton("Save As", this);
  saveas_->setObjectName("Saveas");
  saveas_->setGeometry(280, 371, 75, 25);

  editFileName_ = new QLineEdit("EditFileName", this);
  editFileName_->setObjectName("EditFileName");
  editFileName_->setGeometry(8, 419, 593, 24);
  SetFont(editFileName_, 13, true);
  SetColour(editFileName_, QPalette::Text, Blue);
  GuardPaste(editFileName_);

  okBtn_ = new QPushButton("OK", this);
  okBtn_->setObjectName("OKBtn");
  okBtn_->setGeometry(623, 418, 75, 26);
  cancelBtn_ = new QPushButton("Cancel", this);
  cancelBtn_->setObjectName("CancelBtn");
  cancelBtn_->setGeometry(703, 418, 75, 26);

  // A focused button answers Enter itself; with the focus anywhere else Enter means "&Yes".
  for (QPushButton* b : {submit_, saveas_, okBtn_, cancelBtn_}) b->setAutoDefault(true);
  submit_->setDefault(true);

  connect(submit_, &QPushButton::clicked, this, &TEditDlg::SubmitClick);
  connect(saveas_, &QPushButton::clicked, this, &TEditDlg::SaveasClick);
  connect(okBtn_, &QPushButton::clicked, this, &TEditDlg::OKBtnClick);
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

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
    menu.addAction("Copy Table", this,
                   [this] { QGuiApplication::clipboard()->setText(TableText()); })
        ->setObjectName("CopyTable");
    QAction* paste = menu.addAction("Paste Taons", this, &TEditDlg::PasteClick);
    paste->setObjectName("PasteTaons");
    paste->setShortcut(QKeySequence::Paste);
    paste->setEnabled(ClipboardHoldsText(QClipboard::Clipboard));
    menu.exec(daonsTable_->viewport()->mapToGlobal(at));
  });
}

void TEditDlg::SetTabOrder() {
  QWidget* order[] = {okBtn_,  cancelBtn_, daonsTable_, editA_,       editB_, editX_,
                      editY_,  editZ_,     editV_,      editU_,       editW_, submit_,
                      editDT_, daoTrue_,   saveas_,     editFileName_};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  setTabOrder(editFileName_, okBtn_);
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

void TEditDlg::FillEditTable() {
  static const char* const positions[TableColumns] = {"Gravons", "A", "B", "X", "Y", "Z"};
  static const char* const velocities[TableColumns] = {"Velo", "A", "B", "V(x)", "U(y)", "W(z)"};
  const char* const* headers = editVeloMode_ ? velocities : positions;
  for (int c = 0; c < TableColumns; ++c) daonsTable_->horizontalHeaderItem(c)->setText(headers[c]);

  const int count = Model::TaonCount;
  for (int r = 1; r <= count; ++r) daonsTable_->item(r - 1, 0)->setText(QString::number(r));
  for (int r = 1; r <= count; ++r) {
    const long double values[TableColumns - 1] = {
        m_.DaoA[r], m_.DaoB[r], editVeloMode_ ? m_.DaoV[r] : m_.DaoX[r],
        editVeloMode_ ? m_.DaoU[r] : m_.DaoY[r], editVeloMode_ ? m_.DaoW[r] : m_.DaoZ[r]};
    for (int c = 1; c < TableColumns; ++c)
      daonsTable_->item(r - 1, c)->setText(m_.DaoPresent[r] ? TextOf(values[c - 1]) : QString());
  }
}

void TEditDlg::ShowSelectedGravon() {
  const int r = CurrentTaon();
  numberOfTaon_->setText(QString::number(r));
  numberOfTaon_->adjustSize();
  Show(editA_, TextOf(m_.DaoA[r]));
  Show(editB_, TextOf(m_.DaoB[r]));
  Show(editX_, TextOf(m_.DaoX[r]));
  Show(editY_, TextOf(m_.DaoY[r]));
  Show(editZ_, TextOf(m_.DaoZ[r]));
  Show(editV_, TextOf(m_.DaoV[r]));
  Show(editU_, TextOf(m_.DaoU[r]));
  Show(editW_, TextOf(m_.DaoW[r]));
  daoTrue_->setChecked(m_.DaoPresent[r]);
}

void TEditDlg::FormPaint() {
  try {
    Show(editFileName_, ToQt(m_.FileName));
    ShowSelectedGravon();
    Show(editDT_, TextOf(m_.Dt));
    FillEditTable();
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void TEditDlg::DaonsTableClick() {
  try {
    ShowSelectedGravon();
    FillEditTable();
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void TEditDlg::DaonsTableDblClick() {
  try {
    editVeloMode_ = !editVeloMode_;
    FillEditTable();
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void TEditDlg::SubmitClick() {
  try {
    const TaonTexts texts = {FromQt(editA_->text()), FromQt(editB_->text()), FromQt(editX_->text()),
                             FromQt(editY_->text()), FromQt(editZ_->text()), FromQt(editV_->text()),
                             FromQt(editU_->text()), FromQt(editW_->text())};
    StoreTaon(m_, numberOfTaon_->text().toInt(), texts, daoTrue_->isChecked(), DecimalSeparator());
    FillEditTable();
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void TEditDlg::OKBtnClick() {
  try {
    const QString chosen = ChooseStructureFile();
    if (!chosen.isEmpty())
      SaveEditedStructure(m_, FromQt(chosen), FromQt(editDT_->text()), DecimalSeparator());
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
  // OK ends the dialog with OK whatever happened above.
  accept();
}

void TEditDlg::SaveasClick() {
  try {
    const QString chosen = ChooseStructureFile();
    if (chosen.isEmpty()) return;
    Show(editFileName_, chosen);
    WriteEditedStructure(m_, FromQt(chosen), FromQt(editDT_->text()), DecimalSeparator());
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void TEditDlg::PasteClick() {
  try {
    PasteTaons(m_, FromQt(QGuiApplication::clipboard()->text()), CurrentTaon(), editVeloMode_,
               DecimalSeparator());
    ShowSelectedGravon();
    FillEditTable();
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

QString TEditDlg::ChooseStructureFile() {
  // As the main window's Save As: beside the remembered structure, or the file chosen last,
  // but naming none, since an Enter would replace that file without a question.
  const QString folder =
      lastChosenFolder_.isEmpty() ? ToQt(FolderOfStartStructure(m_)) : lastChosenFolder_;
  const std::optional<QString> chosen =
      Seams().ChooseSaveFile(this, FileChoice{.filter = "Taons files (*.gwo)|*.gwo",
                                              .defaultExtension = "gwo",
                                              .initial = "",
                                              .folder = folder,
                                              .asksBeforeReplacing = false});
  RepaintAfterCover();
  if (!chosen || chosen->isEmpty()) return {};
  lastChosenFolder_ = QFileInfo(*chosen).absolutePath();
  return *chosen;
}

void TEditDlg::ShowFailure(const std::exception& e) {
  Seams().ShowError(this, ToQt(e.what()));
  RepaintAfterCover();
}

void TEditDlg::RepaintAfterCover() {
  QTimer::singleShot(0, this, [this] {
    if (isVisible()) FormPaint();
  });
}

void TEditDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) CentreOnScreen(this);
  FormPaint();
}

bool TEditDlg::eventFilter(QObject* watched, QEvent* event) {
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
