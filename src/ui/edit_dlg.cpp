// The gravon editor's controls: its labels, number boxes and buttons where the dialog places
// them, the key filter of the number boxes, the tab order, and the dialog's showing.
#include "ui/edit_dlg.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <algorithm>
#include <tuple>

#include "ui/glyphs.h"
#include "ui/number_keys.h"
#include "ui/paste_guard.h"
#include "ui/placement.h"

namespace {

const QColor Navy(0, 0, 128);
const QColor Blue(0, 0, 255);

// Only what a number needs can be typed into the number boxes. Keys that type no character
// (arrows, Delete), the keys the dialog itself answers (Enter, Escape, Tab) and editing commands
// (Ctrl+A, C, V, X, Z) pass.
bool TypesOtherCharacter(const QKeyEvent& e) {
  const Qt::KeyboardModifiers mods = e.modifiers();
  // Ctrl together with Alt is how some systems report AltGr, which types characters, so that pair
  // goes on to the character check.
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) return false;
  // Several of these keys carry a control character as their text, Return a carriage return for
  // one, which the loop below could take for a typed character.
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
  // A key without text, such as an arrow, never enters the loop and passes.
  for (QChar c : e.text())
    if (!IsNumberCharacter(c)) return true;
  return false;
}

// The key filter of EditA to EditW and EditDT.
class NumberKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true swallows the event before the box sees it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress)
      return TypesOtherCharacter(*static_cast<QKeyEvent*>(event));
    // Composed text arrives without key presses, so it is checked here as well. One character that
    // no number needs drops the whole committed text.
    if (event->type() == QEvent::InputMethod) {
      for (QChar c : static_cast<QInputMethodEvent*>(event)->commitString())
        if (!IsNumberCharacter(c)) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// Changes one role in a copy of the widget's palette and sets it back, so the other colours stay.
void SetColour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = w->palette();
  palette.setColor(role, colour);
  w->setPalette(palette);
}

// The size is in pixels, like the fixed positions of the controls, so it does not grow with the
// screen's resolution.
void SetFont(QWidget* w, int pixels, bool bold) {
  QFont font = w->font();
  font.setPixelSize(pixels);
  font.setBold(bold);
  w->setFont(font);
}

}  // namespace

// The model is held by reference and must outlive the dialog. CreateControls and CreateTable come
// first, because SetTabOrder and ExposeNames use the boxes, the buttons and the table that they
// make. The callback given to person_ queues a repaint of the fields.
TEditDlg::TEditDlg(Model& m, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_(m),
      person_(this, [this] { RepaintAfterCover(); }) {
  setObjectName("EditDlg");
  setWindowTitle(" Editing of gravon's values");
  setFixedSize(787, 449);
  setModal(true);
  CreateControls();
  CreateTable();
  SetTabOrder();
  ExposeNames();
  okBtn_->setFocus();
}

// The object name is more than a tag: ExposeNames finds the labels by it.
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
  // Qt asks the filter installed last first, so the dialog's own eventFilter sees an event of the
  // box before keyFilter_ does.
  box->installEventFilter(keyFilter_);
  // Pointing at a box too narrow for its number shows the whole of it.
  box->installEventFilter(this);
  GuardPaste(box);
  TrimAroundPastes(box);
  return box;
}

void TEditDlg::CreateControls() {
  // Has to exist before the first CreateNumberBox, which installs it on each box.
  keyFilter_ = new NumberKeyFilter(this);

  QLabel* lGlob = CreateLabel("LGlob", 48, 8, "Global parametrs");
  CreateLabel("Label16", 40, 32, "Differential of time");
  QLabel* label15 = CreateLabel("Label15", 16, 53, "dt =");
  // The texts given to the boxes here are only placeholders: showEvent calls FormPaint, which
  // loads the model's values over them.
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
  // CreateLabel fitted these labels to their first font, so they are fitted again after the font
  // changes, or a larger caption would be cut off.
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

  // Made without CreateNumberBox, since a file name needs characters that the key filter would
  // refuse.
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
  // Cancel only closes the dialog. Nothing here puts back values already stored in the model.
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

// The labels beside the boxes name them ("A ="), but a letter says little when heard alone.
void TEditDlg::ExposeNames() {
  // Each row holds a label's object name, the box it stands beside and the name to be spoken for
  // that box.
  const std::tuple<const char*, QWidget*, const char*> boxes[] = {
      {"Label15", editDT_, "Time step dt"},       {"Label2", editA_, "Parameter A"},
      {"Label3", editB_, "Parameter B"},          {"Label5", editX_, "Coordinate X"},
      {"Label6", editY_, "Coordinate Y"},         {"Label7", editZ_, "Coordinate Z"},
      {"Label9", editV_, "Velocity V, along x"},  {"Label10", editU_, "Velocity U, along y"},
      {"Label11", editW_, "Velocity W, along z"}, {"Label13", editFileName_, "File name"},
  };
  for (auto [label, box, name] : boxes) {
    // The result of findChild is used unchecked, so each name in the table must match one given to
    // CreateLabel, and a label renamed there must be renamed here too.
    findChild<QLabel*>(label, Qt::FindDirectChildrenOnly)->setBuddy(box);
    box->setAccessibleName(name);
  }
  daonsTable_->setAccessibleName("Gravons");
  submit_->setAccessibleDescription("Store the values of the boxes in the gravon shown");
  saveas_->setAccessibleDescription("Save the structure to another file; the dialog stays open");
  okBtn_->setAccessibleDescription("Save the structure to a file and close the dialog");
  ExposeGravonNumber();
}

// The accessible name is a copy of the label's text, "Gravon 7" for taon 7, and does not follow
// it. Whoever changes the number must call this afterwards, as ShowSelectedGravon does.
void TEditDlg::ExposeGravonNumber() {
  numberOfTaon_->setAccessibleName("Gravon " + numberOfTaon_->text());
}

// Each call links one pair, so the 16 controls take 15 calls in the loop. The last call joins the
// file name back to OK, where the constructor puts the focus.
void TEditDlg::SetTabOrder() {
  QWidget* order[] = {okBtn_,  cancelBtn_, daonsTable_, editA_,       editB_, editX_,
                      editY_,  editZ_,     editV_,      editU_,       editW_, submit_,
                      editDT_, daoTrue_,   saveas_,     editFileName_};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  setTabOrder(editFileName_, okBtn_);
}

void TEditDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, as when a minimized window is restored, and
  // leaves the dialog where the user moved it. The fields are reloaded in either case.
  if (!event->spontaneous()) CentreOnScreen(this);
  FormPaint();
}
