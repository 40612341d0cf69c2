// The run controls of Panel1: the formula, Contour, the step count, Show Listing, Cool, the
// velocity reset, the time step box, the two lamps and Go.
#include "ui/run_panel.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>

#include "ui/cell_tips.h"
#include "ui/covered_control.h"
#include "ui/drawing_area.h"
#include "ui/glyphs.h"
#include "ui/main_form_controls.h"
#include "ui/paste_guard.h"
#include "ui/round_shape.h"
#include "ui/window_style.h"

namespace {

const QColor Lime(0, 255, 0);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);
const QColor Maroon(128, 0, 0);

}  // namespace

RunPanel::RunPanel(MainFormControls& ui, QObject* parent) : QObject(parent), ui_(ui) {
  CreateControls();
  okGlyph_ = ui_.Go->icon();
  SetGoKind(ButtonKind::Ok);
  ui_.EditDT->installEventFilter(this);
  ui_.LTime->installEventFilter(this);
  for (QWidget* law : {ui_.PEGravons, ui_.EGravons, ui_.PESGravons}) law->installEventFilter(this);
  pendingTimePaint_.setSingleShot(true);
  pendingTimePaint_.setTimerType(Qt::PreciseTimer);
  connect(&pendingTimePaint_, &QTimer::timeout, this, [this] {
    ui_.LTime->setUpdatesEnabled(true);
    ExposeTime();
    sinceTimePainted_.start();
  });
}

void RunPanel::ShowTime(int time) {
  pendingTimePaint_.stop();
  ui_.LTime->setUpdatesEnabled(true);
  ui_.LTime->setText(QString::number(time));
  ExposeTime();
  sinceTimePainted_.start();
}

// A paint of the label is one of the whole window, which the run loop's delivery of events
// makes at once: after every step it cost more than the step.
void RunPanel::ShowLiveTime(int time) {
  if (!sinceTimePainted_.isValid() || sinceTimePainted_.elapsed() >= DrawingArea::FrameMs) {
    ShowTime(time);
    return;
  }
  ui_.LTime->setUpdatesEnabled(false);
  ui_.LTime->setText(QString::number(time));
  if (!pendingTimePaint_.isActive())
    pendingTimePaint_.start(DrawingArea::FrameMs - static_cast<int>(sinceTimePainted_.elapsed()));
}

// A screen reader would say the bare number, with nothing to tell what it counts. The name
// changes at the pace of the label's paints: a change at every step of a run would be one
// message to the screen reader each.
void RunPanel::ExposeTime() {
  ui_.LTime->setAccessibleName("Time: " + ui_.LTime->text() + " steps");
}

// The lamps speak their state: their colours and their place say nothing to a screen reader.
void RunPanel::ExposeLamps(bool running) {
  ui_.ShapeLime->setAccessibleName(running ? "Lime lamp: dark" : "Lime lamp: lit, no run goes on");
  ui_.ShapeRed->setAccessibleName(running ? "Red lamp: lit, a run goes on" : "Red lamp: dark");
}

void RunPanel::CreateControls() {
  QFrame* p = ui_.Panel1;
  ui_.RadioGroup1 = Named(new QGroupBox("Formula", p), "RadioGroup1");
  ui_.RadioGroup1->setGeometry(8, 0, 113, 65);

  ui_.PEGravons = Named(new QRadioButton("PE-Gravons", p), "PEGravons");
  ui_.PEGravons->setGeometry(16, 40, 97, 17);
  ui_.PEGravons->setChecked(true);
  ui_.PEGravons->setToolTip(
      "The law PE-Gravons; E-Gravons and PES-Gravons are chosen in Run > Formula (Ctrl+2, Ctrl+3)");
  ui_.EGravons = Named(new QRadioButton("E-Gravons", p), "EGravons");
  ui_.EGravons->setGeometry(16, 16, 81, 9);
  ui_.PESGravons = Named(new QRadioButton("PES-Gravons", p), "PESGravons");
  ui_.PESGravons->setGeometry(16, 16, 89, 9);
  // Contour lies over them; the menu chooses them.
  MarkCovered(ui_.EGravons);
  MarkCovered(ui_.PESGravons);

  // Created after the two radio buttons at its place, so it lies over them.
  ui_.Contour = Named(new QCheckBox("Contour", p), "Contour");
  ui_.Contour->setGeometry(16, 16, 97, 17);
  ui_.Contour->setChecked(true);
  ui_.Contour->setToolTip("Draw the dotted contour between taons 6 to 11 and 47");
  ui_.Contour->setFont(BoldFont(13));
  ui_.Contour->setAutoFillBackground(true);
  SetBackground(ui_.Contour, QColor(0, 255, 255), Qt::black);

  ui_.LTime = Named(new QLabel("0", p), "LTime");
  ui_.LTime->setFont(BoldFont(13));
  ui_.LTime->setGeometry(168, 8, 70, 16);
  // A label free to change its size asks its panel to lay out again at every new text: one
  // event posted and delivered at each step of a run whose count is followed.
  ui_.LTime->setFixedSize(ui_.LTime->size());
  ui_.LTime->setAccessibleName("Time: 0 steps");
  ui_.Label1 = Named(new QLabel("Time:", p), "Label1");
  ui_.Label1->setFont(BoldFont(13));
  SetColors(ui_.Label1, QPalette::Window, p->palette().color(QPalette::Window),
            QPalette::WindowText, QColor(0, 0, 128));
  ui_.Label1->move(128, 8);
  ui_.Label1->adjustSize();
  // The label stays still during a run unless told to follow it, which few would guess.
  for (QLabel* label : {ui_.LTime, ui_.Label1})
    label->setToolTip(
        "Steps made since the structure was loaded. Double-click the number to "
        "follow a run step by step, or to stop following it.");

  ui_.ShowList = Named(new QCheckBox("Show Listing", p), "ShowList");
  ui_.ShowList->setGeometry(128, 32, 89, 17);
  ui_.ShowList->setChecked(true);
  ui_.ShowList->setToolTip("Refresh the listing after every step of a run");

  ui_.Cool = Named(new QCheckBox("Cool", p), "Cool");
  ui_.Cool->setGeometry(128, 64, 49, 17);
  ui_.Cool->setAutoFillBackground(true);
  SetBackground(ui_.Cool, Qt::black, Qt::white);
  ui_.Cool->setToolTip("Damp every velocity by 0.99 at each step");

  ui_.Null00 = Named(new QToolButton(p), "Null00");
  ui_.Null00->setText("0");
  ui_.Null00->setFont(PixelFont({"Arial", "DejaVu Sans"}, 16, true));
  ui_.Null00->setToolTip("Make null of velocity");
  ui_.Null00->setGeometry(200, 62, 25, 25);
  ui_.Null00->setFocusPolicy(Qt::NoFocus);
  ui_.Null00->setAccessibleName("Make null of velocity");
  ui_.Null00->setAccessibleDescription(
      "Set every taon's velocity to zero, then save the structure (Ctrl+0)");

  ui_.DtLabel = Named(new QLabel("dt =", p), "DtLabel");
  ui_.DtLabel->move(8, 76);
  ui_.DtLabel->adjustSize();
  ui_.EditDT = Named(new QLineEdit("0", p), "EditDT");
  ui_.EditDT->setGeometry(32, 72, 81, 21);
  GuardPaste(ui_.EditDT);
  TrimAroundPastes(ui_.EditDT);
  ui_.EditDT->setAcceptDrops(false);  // a dragged file goes to the window, which opens it
  ui_.EditDT->setToolTip("The time step; a new value takes effect when the box loses the focus");
  ui_.DtLabel->setBuddy(ui_.EditDT);
  ui_.EditDT->setAccessibleName("Time step dt");

  // The view pad's slider, made here so that the lamps made next lie over its lower edge.
  ui_.TrackBar = Named(new QSlider(Qt::Horizontal, p), "TrackBar");
  ui_.TrackBar->setGeometry(114, 89, 119, 33);
  ui_.TrackBar->setRange(0, 10);
  ui_.TrackBar->setPageStep(2);
  ui_.TrackBar->setValue(5);
  ui_.TrackBar->setTickPosition(QSlider::TicksBelow);
  ui_.TrackBar->setTickInterval(1);
  ui_.TrackBar->setToolTip("Amplitude");
  ui_.TrackBar->setAccessibleName("Amplitude");
  ui_.TrackBar->setAccessibleDescription("How far one press of a turn or zoom button goes");

  ui_.ShapeLime = Named(new RoundShape(QColor(0, 255, 0), p), "ShapeLime");
  ui_.ShapeLime->setGeometry(150, 121, 19, 21);
  ui_.ShapeRed = Named(new RoundShape(QColor(128, 0, 0), p), "ShapeRed");
  ui_.ShapeRed->setGeometry(174, 121, 19, 21);
  for (QWidget* lamp : {static_cast<QWidget*>(ui_.ShapeLime), static_cast<QWidget*>(ui_.ShapeRed)})
    lamp->setToolTip("Lime: no run goes on; red: a run goes on");
  ExposeLamps(false);

  ui_.Go = Named(new QPushButton(OkGlyph(), "Go", p), "Go");
  ui_.Go->setGeometry(131, 148, 86, 29);
  EnableGo(false);
}

void RunPanel::EnableGo(bool enabled) {
  ui_.Go->setEnabled(enabled);
  // A tip shows on the disabled button too, where a new user wonders why it does nothing.
  ui_.Go->setToolTip(enabled ? "Start a run (Enter), or stop it (Escape)"
                             : "Runs need taons: open a structure (File > Open, F3), or show "
                               "the taons (F5)");
}

RunControls RunPanel::Controls() const {
  RunControls c;
  c.formula = ui_.EGravons->isChecked()     ? Formula::E
              : ui_.PESGravons->isChecked() ? Formula::PES
                                            : Formula::PE;
  c.Blockade = ui_.Blockade->isChecked();
  c.Cool = ui_.Cool->isChecked();
  return c;
}

void RunPanel::SetGoKind(ButtonKind kind) {
  goKind_ = kind;
  ui_.Go->setIcon(kind == ButtonKind::Ok ? okGlyph_ : CancelGlyph());
  // Only drawn as the default button: the window itself answers Enter and Escape.
  ui_.Go->setDefault(kind == ButtonKind::Ok);
}

void RunPanel::SetNullCaption(const QString& caption) {
  ui_.Null00->setText(caption);
  ui_.Null00->setAccessibleName(caption == "0" ? "Make null of velocity"
                                               : "Make null of velocity: the velocities are null");
  QPalette maroon = ui_.Null00->palette();
  maroon.setColor(QPalette::ButtonText, Maroon);
  maroon.setColor(QPalette::WindowText, Maroon);
  ui_.Null00->setPalette(maroon);
}

void RunPanel::ShowRunning(bool running) {
  SetGoKind(running ? ButtonKind::Cancel : ButtonKind::Ok);
  ui_.Go->setText(running ? "Stop" : "Go");
  ui_.ShapeRed->SetBrush(running ? Red : Maroon);
  ui_.ShapeLime->SetBrush(running ? Green : Lime);
  ExposeLamps(running);
  ui_.Null00->setEnabled(!running);
  if (running) SetNullCaption("0");
}

void RunPanel::ShowVelocitiesReset() {
  SetNullCaption("Yes Null");
}

bool RunPanel::eventFilter(QObject* watched, QEvent* event) {
  // A time step too long for the box, cut at its start, shows whole above the box's own tip.
  if (watched == ui_.EditDT && event->type() == QEvent::ToolTip) {
    if (const QString whole = ClippedBoxText(*ui_.EditDT); !whole.isEmpty()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                         "dt = " + whole + "\n" + ui_.EditDT->toolTip(), ui_.EditDT,
                         ui_.EditDT->rect());
      return true;
    }
  }
  if (watched == ui_.EditDT && event->type() == QEvent::KeyPress) {
    // Only characters that the box would insert are filtered; Enter, Escape and commands
    // such as Ctrl+V go on, so pasted text is not filtered.
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    const bool command = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    const QString text = key->text();
    if (!command && text.size() == 1 && text[0].isPrint() && OnTimeStepKey) {
      QChar typed = text[0];
      OnTimeStepKey(typed);
      return typed.unicode() == 27;
    }
  }
  // An arrow on a formula button would check the next one and give it the focus: E-Gravons and
  // PES-Gravons lie under Contour, so the law changed out of sight and the focus vanished.
  // Run > Formula chooses them.
  if ((watched == ui_.PEGravons || watched == ui_.EGravons || watched == ui_.PESGravons) &&
      event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down:
        return true;
      default:
        break;
    }
  }
  if (watched == ui_.LTime && event->type() == QEvent::MouseButtonDblClick) {
    if (OnTimeDoubleClick) OnTimeDoubleClick();
    return true;
  }
  return QObject::eventFilter(watched, event);
}
