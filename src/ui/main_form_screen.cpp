// What the session shows and reads through the main window: the name, the time step, the time,
// Go and Null, the listing, notices and the view's mirrors of the controls.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "model/listing.h"
#include "ui/drawing_area.h"
#include "ui/main_form.h"
#include "ui/seams.h"
#include "ui/text.h"

void TMainForm::RefreshListing() {
  FillListing(m_, session_.ListsVelocities(), listing_.Grid());
  listing_.Refilled();
}

void TMainForm::ShowFileName(const std::string& text) {
  ui_.FName->setText(NameToQt(text));
}
void TMainForm::ShowTimeStep(const std::string& text) {
  ui_.EditDT->setText(ToQt(text));
}
void TMainForm::ShowTime(int time) {
  runPanel_->ShowTime(time);
}
void TMainForm::EnableGo(bool enabled) {
  runPanel_->EnableGo(enabled);
  updateRunCommands();
}
void TMainForm::EnableNull(bool enabled) {
  ui_.Null00->setEnabled(enabled);
}
void TMainForm::ShowVelocitiesReset() {
  runPanel_->ShowVelocitiesReset();
}
void TMainForm::ShowRunning(bool running) {
  running_ = running;
  runPanel_->ShowRunning(running);
  updateRunCommands();
  // The plot's sample of the start was taken under the controls of its time; the law or
  // Blockade may have changed since, and the run's first step reads them afresh.
  if (running) samplePlot(true);
}
RunControls TMainForm::CurrentRunControls() {
  return runPanel_->Controls();
}

bool TMainForm::FrameDue() {
  return ui_.Area->FrameDue();
}

void TMainForm::AfterStep() {
  if (runPanel_->LiveTime()) runPanel_->ShowLiveTime(m_.Time);
  if (ui_.ShowList->isChecked()) {
    FillListing(m_, session_.ListsVelocities(), listing_.Grid());
    listing_.RefilledAtDisplayPace();
  }
  samplePlot(false);
  QCoreApplication::processEvents();
}

void TMainForm::ShowNotice(const std::string& message) {
  // The run goes on under it: the Escape that stops the run, and so closes the window, would
  // only have closed the notice.
  Seams().ShowNotice(this, ToQt(message), false, false);
}

void TMainForm::SyncView(ViewState& view) {
  view.Contour = ui_.Contour->isChecked();
  view.AreaRight = OuterWidth();
  view.AreaBottom = PanTop();
}
