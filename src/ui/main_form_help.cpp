// The main window's help: the three help files of the Help menu and the manual, each shown by
// the system's viewer, or a word on where it was looked for.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "ui/main_form.h"
#include "ui/seams.h"

void TMainForm::Help1Click() {}

void TMainForm::RusHelpClick() {
  showHelpFile("ZevHlpru.hlp");
}

void TMainForm::PolHelpClick() {
  showHelpFile("ZevHlppl.hlp");
}

void TMainForm::showHelpFile(const QString& fileName) {
  const QString path = QDir(helpFolder_).filePath(fileName);
  if (!QFileInfo(path).isFile()) {
    ShowInformation(QString("The help file %1 was not found in %2.")
                        .arg(fileName, QDir::toNativeSeparators(helpFolder_)));
    return;
  }
  if (!Seams().OpenHelpFile(path))
    ShowInformation(
        QString("The help file %1 could not be shown.").arg(QDir::toNativeSeparators(path)));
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

void TMainForm::Manual1Click() {
  const QString where = QDir::toNativeSeparators(manualPath_);
  if (!QFileInfo(manualPath_).isFile()) {
    ShowInformation(QString("The manual was not found at %1.").arg(where));
    return;
  }
  if (!Seams().OpenHelpFile(manualPath_))
    ShowInformation(QString("No browser could be started. The manual is at %1.").arg(where));
}
