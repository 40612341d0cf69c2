// The run in the main window: Go and its loop, the time step box, the step-count label, and
// Enter and Escape standing in for the classic default and cancel buttons.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "model/listing.h"
#include "model/real_text.h"
#include "ui/glyphs.h"
#include "ui/main_form.h"
#include "ui/round_shape.h"
#include "view/taons_view.h"

namespace {

const QColor Lime(0, 255, 0);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);
const QColor Maroon(128, 0, 0);

// Hands the time step box's typed characters and the label's double-clicks to the window.
class RunControlEvents : public QObject {
 public:
  RunControlEvents(TMainForm& form, QLineEdit* editDT, QLabel* lTime)
      : QObject(&form), form_(form), editDT_(editDT), lTime_(lTime) {
    editDT->installEventFilter(this);
    lTime->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == editDT_ && event->type() == QEvent::KeyPress) {
      // Only characters that the box would insert are filtered; Enter, Escape and commands
      // such as Ctrl+V go on, so pasted text is not filtered.
      const auto* key = static_cast<QKeyEvent*>(event);
      const Qt::KeyboardModifiers mods = key->modifiers();
      const bool command = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
      const QString text = key->text();
      if (!command && text.size() == 1 && text[0].isPrint()) {
        QChar key = text[0];
        form_.EditDTKeyPress(key);
        return key.unicode() == 27;
      }
    }
    if (watched == lTime_ && event->type() == QEvent::MouseButtonDblClick) {
      form_.Guard([this] { form_.LTimeDblClick(); });
      return true;
    }
    return false;
  }

 private:
  TMainForm& form_;
  QLineEdit* editDT_;
  QLabel* lTime_;
};

}  // namespace

void TMainForm::connectRunControls() {
  okGlyph_ = ui_.Go->icon();
  setGoKind(ButtonKind::Ok);
  connect(ui_.Go, &QPushButton::clicked, this, [this] { pressGo(); });
  new RunControlEvents(*this, ui_.EditDT, ui_.LTime);
  // Only a move to another control of this window leaves the box: a dialog or another
  // program taking the focus gives it back to the box.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old == ui_.EditDT && now && now->window() == this) Guard([this] { EditDTExit(); });
  });
}

void TMainForm::setGoKind(ButtonKind kind) {
  goKind_ = kind;
  ui_.Go->setIcon(kind == ButtonKind::Ok ? okGlyph_ : CancelGlyph());
  // Only drawn as the default button: the window itself answers Enter and Escape.
  ui_.Go->setDefault(kind == ButtonKind::Ok);
}

void TMainForm::pressGo() {
  ++goClicksRunning_;
  Guard([this] { GoClick(); });
  --goClicksRunning_;
  if (goClicksRunning_ == 0 && closeDeferred_) {
    closeDeferred_ = false;
    close();
  }
}

RunControls TMainForm::currentRunControls() const {
  RunControls c;
  c.formula = ui_.EGravons->isChecked()     ? Formula::E
              : ui_.PESGravons->isChecked() ? Formula::PES
                                            : Formula::PE;
  c.Blockade = ui_.Blockade->isChecked();
  c.Cool = ui_.Cool->isChecked();
  return c;
}

// The submenu's items go with it: their shortcuts (F5) sit on the window too and would
// otherwise still answer during a run.
void TMainForm::setImagesEnabled(bool enabled) {
  ui_.Images->setEnabled(enabled);
  ui_.Daons1->setEnabled(enabled);
  ui_.Spiral1->setEnabled(enabled);
}

void TMainForm::GoClick() {
  if (m_.Stopped) {
    setGoKind(ButtonKind::Cancel);
    ui_.Go->setText("Stop");
    ui_.ShapeRed->SetBrush(Red);
    ui_.ShapeLime->SetBrush(Green);
    m_.Stopped = false;
    setImagesEnabled(false);
    ui_.Null00->setEnabled(false);
    ui_.Null00->setText("0");
    QPalette maroon = ui_.Null00->palette();
    maroon.setColor(QPalette::ButtonText, Maroon);
    maroon.setColor(QPalette::WindowText, Maroon);
    ui_.Null00->setPalette(maroon);
    RunLoop(m_.Time);
  } else {
    setGoKind(ButtonKind::Ok);
    ui_.Go->setText("Go");
    ui_.ShapeRed->SetBrush(Maroon);
    ui_.ShapeLime->SetBrush(Lime);
    m_.Stopped = true;
    setImagesEnabled(true);
    ui_.Null00->setEnabled(true);
  }
}

void TMainForm::RunLoop(int start) {
  int count = start;
  do {
    // The controls are read afresh at every step: a change between two steps applies to
    // the next one.
    RunStep(m_, count, currentRunControls());
    if (liveTimeLabel_) ui_.LTime->setText(QString::number(m_.Time));
    DrawTaons(m_, canvas_, View());
    if (ui_.ShowList->isChecked()) {
      FillListing(m_, showVelocities_, listing_.Grid());
      listing_.RefilledAtDisplayPace();
    }
    // Every other command, the second press of Go included, runs here, between two steps.
    QCoreApplication::processEvents();
  } while (!m_.Stopped);
}

void TMainForm::EditDTKeyPress(QChar& key) {
  const char16_t c = key.unicode();
  const bool passes = (c >= '0' && c <= '9') || c == 8 || c == ',' || c == '-' || c == '.';
  if (!passes) key = QChar(27);
}

void TMainForm::EditDTExit() {
  m_.Dt = ParseReal(ui_.EditDT->text().toStdString(), DecimalSeparator());
}

void TMainForm::LTimeDblClick() {
  liveTimeLabel_ = !liveTimeLabel_;
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool escape = event->key() == Qt::Key_Escape;
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && ui_.Go->isEnabled() && ui_.Go->isVisible() &&
      ((enter && goKind_ == ButtonKind::Ok) || (escape && goKind_ == ButtonKind::Cancel))) {
    event->accept();
    ui_.Go->click();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (goClicksRunning_ > 0) {
    closeDeferred_ = true;
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}
