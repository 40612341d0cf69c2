// The main window's "Run" menu: the three laws, a single step, the stops of a run once it has
// settled or made a number of steps, and the items a run disables. The energy plot is in
// main_form_plot.cpp.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include "ui/main_form.h"
#include "ui/seams.h"
#include "ui/text.h"
#include "ui/window_style.h"

void TMainForm::createRunMenu(QMenuBar* bar) {
  ui_.RunMenu = addTopMenu(bar, "Run", "Run1", Qt::Key_R);
  ui_.FormulaMenu = Named(ui_.RunMenu->addMenu("Formula"), "Formula1");
  auto* laws = new QActionGroup(this);
  laws->setExclusive(true);
  makeAction(ui_.FormulaPE, "FormulaPE", "PE-Gravons", Qt::CTRL | Qt::Key_1);
  makeAction(ui_.FormulaE, "FormulaE", "E-Gravons", Qt::CTRL | Qt::Key_2);
  makeAction(ui_.FormulaPES, "FormulaPES", "PES-Gravons", Qt::CTRL | Qt::Key_3);
  for (QAction* law : {ui_.FormulaPE, ui_.FormulaE, ui_.FormulaPES}) {
    law->setCheckable(true);
    laws->addAction(law);
    ui_.FormulaMenu->addAction(law);
  }
  ui_.FormulaPE->setChecked(true);
  ui_.RunMenu->addAction(makeAction(ui_.Step1, "Step1", "Step", Qt::Key_F9));
  ui_.RunMenu->addAction(makeAction(ui_.EnergyPlot1, "EnergyPlot1", "Energy Plot", Qt::Key_F10));
  ui_.StopWhenSettled1 = Named(new QAction("Stop When Settled...", this), "StopWhenSettled1");
  ui_.StopAfterSteps1 = Named(new QAction("Stop After Steps...", this), "StopAfterSteps1");
  for (QAction* stop : {ui_.StopWhenSettled1, ui_.StopAfterSteps1}) {
    stop->setCheckable(true);
    ui_.RunMenu->addAction(stop);
  }
  ui_.Step1->setEnabled(false);
}

void TMainForm::connectRunMenu() {
  // The menu's laws and the radio buttons are one choice, shown twice; the next step reads it.
  const std::pair<QAction*, QRadioButton*> laws[] = {{ui_.FormulaPE, ui_.PEGravons},
                                                     {ui_.FormulaE, ui_.EGravons},
                                                     {ui_.FormulaPES, ui_.PESGravons}};
  for (auto [action, button] : laws) {
    connect(action, &QAction::toggled, button, [button = button](bool on) {
      if (on) button->setChecked(true);
    });
    connect(button, &QRadioButton::toggled, action, [action = action](bool on) {
      if (on) action->setChecked(true);
    });
  }
  onTriggered(ui_.Step1, &TMainForm::Step1Click);
  onTriggered(ui_.EnergyPlot1, &TMainForm::EnergyPlot1Click);
  onTriggered(ui_.StopWhenSettled1, &TMainForm::StopWhenSettled1Click);
  onTriggered(ui_.StopAfterSteps1, &TMainForm::StopAfterSteps1Click);
}

void TMainForm::Step1Click() {
  if (!ui_.Step1->isEnabled()) return;
  try {
    session_.StepOnce();
  } catch (...) {
    // The plot ends on the state the fault left, as after a run's: with Blockade the first
    // taons have moved by then.
    samplePlot(true);
    throw;
  }
  samplePlot(true);
}

// The check marks say what is armed, whatever a click did to them or the answer was.
void TMainForm::showStopsArmed() {
  ui_.StopWhenSettled1->setChecked(session_.StopsWhenSettled());
  ui_.StopAfterSteps1->setChecked(session_.StopsAfterSteps());
}

void TMainForm::StopWhenSettled1Click() {
  showStopsArmed();
  session_.ToggleStopWhenSettled();
  showStopsArmed();
}

void TMainForm::StopAfterSteps1Click() {
  showStopsArmed();
  session_.ToggleStopAfterSteps();
  showStopsArmed();
}

void TMainForm::ShowStoppedItself(const std::string& message) {
  showStopsArmed();
  // The notice takes the keys, so that the Enter that answers it does not press Go again.
  Seams().ShowNotice(this, ToQt(message), false, true);
}

void TMainForm::updateRunCommands() {
  ui_.Step1->setEnabled(ui_.Go->isEnabled() && !running_);
  // The submenu's items go with it: their shortcuts (F5) sit on the window too and would
  // otherwise still answer during a run.
  for (QAction* a : {ui_.Images, ui_.Daons1, ui_.Spiral1}) a->setEnabled(!running_);
}
