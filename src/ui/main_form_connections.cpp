// How the main window's controls and menu items reach its handlers, each run under Guard.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <tuple>
#include <utility>

#include "ui/drawing_area.h"
#include "ui/listing_view.h"
#include "ui/main_form.h"
#include "ui/window_style.h"

// Binds the signals and callbacks of the window's controls to its handlers. Commands without an
// argument go through onTriggered, or a table of member pointers for the plain buttons; handlers
// that need an argument get a lambda that supplies it. connectCommands runs from the constructor
// after the actions, menus and panels are created, because the connections dereference pointers in
// ui_ and runPanel_ that start out null. Guard turns an exception into an error box, so it does
// not pass into Qt's event delivery.
void TMainForm::onTriggered(QAction* action, void (TMainForm::*handler)()) {
  connect(action, &QAction::triggered, this,
          [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
}

// Call once per window: a second call would connect the signals again, so one click would run its
// handler twice.
void TMainForm::connectCommands() {
  connectViewCommands();
  connectButtonKeys();
  connectFileCommands();
  connectRunControls();
  connectRunMenu();
  connectExportCommands();
}

void TMainForm::connectViewCommands() {
  onTriggered(ui_.Exit1, &TMainForm::Exit1Click);
  onTriggered(ui_.About1, &TMainForm::About1Click);
  onTriggered(ui_.Help1, &TMainForm::Help1Click);
  onTriggered(ui_.RusHelp, &TMainForm::RusHelpClick);
  onTriggered(ui_.PolHelp, &TMainForm::PolHelpClick);
  onTriggered(ui_.Manual1, &TMainForm::Manual1Click);
  onTriggered(ui_.Spiral1, &TMainForm::Spiral1Click);
  onTriggered(ui_.ShowSpin, &TMainForm::ShowSpinClick);
  onTriggered(ui_.ShowNumbersOfPoints, &TMainForm::ShowNumbersOfPointsClick);
  onTriggered(ui_.MoveToCenter, &TMainForm::MoveToCenterClick);
  onTriggered(ui_.Left1, &TMainForm::Left1Click);
  onTriggered(ui_.Right1, &TMainForm::Right1Click);
  onTriggered(ui_.Up1, &TMainForm::Up1Click);
  onTriggered(ui_.Down1, &TMainForm::Down1Click);

  const std::pair<QToolButton*, AngleButton> angles[] = {
      {ui_.DaoTeta, AngleButton::DaoTeta}, {ui_.DaoTeta1, AngleButton::DaoTeta1},
      {ui_.DaoPsi, AngleButton::DaoPsi},   {ui_.DaoPsi1, AngleButton::DaoPsi1},
      {ui_.DaoPhi, AngleButton::DaoPhi},   {ui_.DaoPhi1, AngleButton::DaoPhi1},
  };
  // The init-capture copies the angle into the lambda, because C++17 does not let a lambda capture
  // a structured binding by name.
  for (auto [button, angle] : angles)
    connect(button, &QToolButton::clicked, this,
            [this, angle = angle] { Guard([this, angle] { AngleClick(angle); }); });
  const std::pair<QToolButton*, void (TMainForm::*)()> others[] = {
      {ui_.DaoStop, &TMainForm::DaoStopClick},
      {ui_.DaoForvard, &TMainForm::DaoForvardClick},
      {ui_.DaoBack, &TMainForm::DaoBackClick},
  };
  for (auto [button, handler] : others)
    connect(button, &QToolButton::clicked, this,
            [this, handler = handler] { Guard([this, handler] { (this->*handler)(); }); });

  // valueChanged also fires when code sets a different position, so TrackBarChange runs then too,
  // not only when the user drags.
  connect(ui_.TrackBar, &QSlider::valueChanged, this,
          [this](int position) { Guard([this, position] { TrackBarChange(position); }); });
  connect(ui_.Timer, &QTimer::timeout, this, [this] { Guard([this] { TimerTimer(); }); });
  ui_.Area->OnMouseDown = [this](MouseButton b, int x, int y) { FormMouseDown(b, x, y); };
  ui_.Area->OnMouseUp = [this](MouseButton b, int x, int y) { FormMouseUp(b, x, y); };
  ui_.DaonsTable->OnDoubleClick = [this] { Guard([this] { DaonsTableDblClick(); }); };
  // Must follow the assignment above, so that both callbacks run the same guarded
  // DaonsTableDblClick.
  ui_.DaonsTable->OnToggleVelocities = ui_.DaonsTable->OnDoubleClick;
  ui_.DaonsTable->ListsVelocities = [this] { return ShowVelocities(); };
  ui_.Timer->start();
}

// The speed buttons take no focus, so without keys of their own the keyboard could neither
// turn nor zoom the picture, nor set the velocities to zero. A key presses its button, which
// does nothing while the button is disabled.
void TMainForm::connectButtonKeys() {
  // The first sequence of an entry is the one its tip shows. Ctrl+Equal lets DaoForvard be pressed
  // without Shift where plus is the shifted equals key.
  const std::tuple<QToolButton*, const char*, QList<QKeySequence>> keys[] = {
      {ui_.DaoTeta, "DaoTetaKey", {Qt::ALT | Qt::Key_Up}},
      {ui_.DaoTeta1, "DaoTeta1Key", {Qt::ALT | Qt::Key_Down}},
      {ui_.DaoPhi, "DaoPhiKey", {Qt::ALT | Qt::Key_Left}},
      {ui_.DaoPhi1, "DaoPhi1Key", {Qt::ALT | Qt::Key_Right}},
      {ui_.DaoPsi, "DaoPsiKey", {Qt::ALT | Qt::Key_PageUp}},
      {ui_.DaoPsi1, "DaoPsi1Key", {Qt::ALT | Qt::Key_PageDown}},
      {ui_.DaoStop, "DaoStopKey", {Qt::ALT | Qt::Key_Home}},
      {ui_.DaoForvard, "DaoForvardKey", {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}},
      {ui_.DaoBack, "DaoBackKey", {Qt::CTRL | Qt::Key_Minus}},
      {ui_.Null00, "Null00Key", {Qt::CTRL | Qt::Key_0}},
  };
  for (const auto& [button, name, sequences] : keys) {
    auto* press = Named(new QAction(this), name);
    press->setShortcuts(sequences);
    // click() emits clicked, so a key takes the same guarded path as the mouse.
    connect(press, &QAction::triggered, button, &QToolButton::click);
    // Being a child of the window is not enough: the shortcut works only once the action is added
    // to a widget.
    addAction(press);
    shortcutActions_.push_back(press);
    // The tip names the key; the reset's tip stays as it was.
    if (button != ui_.Null00)
      button->setToolTip(button->toolTip() + " (" +
                         sequences.front().toString(QKeySequence::NativeText) + ")");
  }
}

void TMainForm::connectFileCommands() {
  onTriggered(ui_.New1, &TMainForm::New1Click);
  onTriggered(ui_.Open1, &TMainForm::Open1Click);
  onTriggered(ui_.Save1, &TMainForm::Save1Click);
  onTriggered(ui_.Saveas1, &TMainForm::Saveas1Click);
  onTriggered(ui_.Daons1, &TMainForm::Daons1Click);
  connect(ui_.Null00, &QToolButton::clicked, this, [this] { Guard([this] { Null00Click(); }); });
  connectCommentary();
}

void TMainForm::connectRunControls() {
  // No Guard here, as pressGo guards GoClick itself and has work to do after it returns. A click
  // during a run enters pressGo a second time; while GoInProgress holds, that inner call returns
  // early and leaves the last plot sample and a waiting close to the outer one.
  connect(ui_.Go, &QPushButton::clicked, this, [this] { pressGo(); });
  // The key is passed on by reference because EditDTKeyPress rejects a character by replacing it
  // in place.
  runPanel_->OnTimeStepKey = [this](QChar& key) { EditDTKeyPress(key); };
  runPanel_->OnTimeDoubleClick = [this] { Guard([this] { LTimeDblClick(); }); };
  // Only a move to another control of this window leaves the box: a dialog or another
  // program taking the focus gives it back to the box.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // `now` is null when another program takes the focus, and a dialog is its own window(), so
    // neither passes this test.
    if (old == ui_.EditDT && now && now->window() == this) Guard([this] { EditDTExit(); });
  });
}
