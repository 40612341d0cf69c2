// What leaves the window: the picture as PNG or SVG, the trajectory of its runs (every step or
// every 10th, 100th or 1000th), and the manual.
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "image/picture_files.h"
#include "ui/main_form.h"
#include "ui/seams.h"
#include "ui/text.h"
#include "ui/window_style.h"
#include "view/svg_canvas.h"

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
  for (const auto& [slot, steps] : every) {
    const QString text = steps == 1 ? QString("Step") : QString("%1 Steps").arg(steps);
    *slot =
        Named(new QAction(text, this), QString("RecordEvery%1").arg(steps).toUtf8().constData());
    (*slot)->setCheckable(true);
    (*slot)->setData(steps);
    intervals->addAction(*slot);
  }
  ui_.RecordEvery1->setChecked(true);
  ui_.Manual1 = Named(new QAction("Manual", this), "Manual1");
}

void TMainForm::connectExportCommands() {
  onTriggered(ui_.ExportPicture1, &TMainForm::ExportPicture1Click);
  onTriggered(ui_.RecordTrajectory1, &TMainForm::RecordTrajectory1Click);
  onTriggered(ui_.Manual1, &TMainForm::Manual1Click);
}

QString TMainForm::DefaultManualPath() {
  const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                            "/../share/doc/orvendel/manual.html");
#ifdef ORVENDEL_BUILD_MANUAL
  // Started from the build tree, before an install: the manual the build rendered.
  if (!QFileInfo(installed).isFile() && QFileInfo(ORVENDEL_BUILD_MANUAL).isFile())
    return ORVENDEL_BUILD_MANUAL;
#endif
  return installed;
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
  ui_.RecordTrajectory1->setChecked(session_.Recording());
}

void TMainForm::ShowRecordingStopped(const std::string& why) {
  ui_.RecordTrajectory1->setChecked(false);
  Seams().ShowNotice(this, ToQt("The trajectory is no longer recorded. " + why), true);
}

void TMainForm::Manual1Click() {
  const QString where = QDir::toNativeSeparators(manualPath_);
  if (!QFileInfo(manualPath_).isFile()) {
    ShowInformation(QString("The manual was not found at %1.").arg(where));
    return;
  }
  if (!Seams().OpenHelpFile(manualPath_))
    ShowInformation(QString("No browser could be started. The manual is at %1.").arg(where));
}
