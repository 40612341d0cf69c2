// What leaves the window: the picture as PNG or SVG, and the trajectory of its runs (every step or
// every 10th, 100th or 1000th).
#include <QAction>
#include <QActionGroup>

#include "image/picture_files.h"
#include "ui/main_form.h"
#include "ui/seams.h"
#include "ui/text.h"
#include "ui/window_style.h"
#include "view/svg_canvas.h"

// Creates and connects the export and recording commands, and gives the session the picture as
// shapes or pixels. The click handlers forward to session_, which reaches the window again through
// the Screen overrides here. The recording interval is kept only as the data of the checked action
// in an exclusive group.
void TMainForm::createExportActions() {
  ui_.ExportPicture1 = Named(new QAction("Export Picture...", this), "ExportPicture1");
  ui_.RecordTrajectory1 = Named(new QAction("Record Trajectory...", this), "RecordTrajectory1");
  ui_.RecordTrajectory1->setCheckable(true);
  auto* intervals = new QActionGroup(this);
  intervals->setExclusive(true);
  const std::pair<QAction**, int> every[] = {{&ui_.RecordEvery1, 1},
                                             {&ui_.RecordEvery10, 10},
                                             {&ui_.RecordEvery100, 100},
                                             {&ui_.RecordEvery1000, 1000}};
  // The table holds the addresses of the ui_ members, so the loop fills them in: 10 gives the text
  // "10 Steps", the name "RecordEvery10" and the data 10.
  for (const auto& [slot, steps] : every) {
    const QString text = steps == 1 ? QString("Step") : QString("%1 Steps").arg(steps);
    *slot =
        Named(new QAction(text, this), QString("RecordEvery%1").arg(steps).toUtf8().constData());
    (*slot)->setCheckable(true);
    (*slot)->setData(steps);
    intervals->addAction(*slot);
  }
  // With one item checked from the start, the exclusive group's checkedAction() is not null when
  // RecordTrajectory1Click reads it.
  ui_.RecordEvery1->setChecked(true);
}

void TMainForm::connectExportCommands() {
  onTriggered(ui_.ExportPicture1, &TMainForm::ExportPicture1Click);
  onTriggered(ui_.RecordTrajectory1, &TMainForm::RecordTrajectory1Click);
}

void TMainForm::ExportPicture1Click() {
  session_.ExportPicture();
}

SvgCanvas TMainForm::ShownAsVectors() {
  const QImage& shown = canvas_.Image();
  return SvgCanvas(shown.width(), shown.height(), MeasureIn(font()));
}

void TMainForm::SaveShownPixels(const std::string& name) {
  SavePng(canvas_.Image(), name);
}

void TMainForm::RecordTrajectory1Click() {
  // The check mark says whether a recording goes on, whatever the click did to it.
  ui_.RecordTrajectory1->setChecked(session_.Recording());
  session_.ToggleRecording(ui_.RecordEvery1->actionGroup()->checkedAction()->data().toInt());
  // Set again from the session, so the mark stays off if the toggle started no recording.
  ui_.RecordTrajectory1->setChecked(session_.Recording());
}

void TMainForm::ShowRecordingStopped(const std::string& message, bool failed) {
  // setChecked does not emit triggered, so this does not run RecordTrajectory1Click.
  ui_.RecordTrajectory1->setChecked(false);
  Seams().ShowNotice(this, MessageToQt(message), failed, true);
}
