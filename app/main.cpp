// The program entry: the application, its three windows and the event loop.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <csignal>

#include "model/model.h"
#include "ui/about_box.h"
#include "ui/edit_dlg.h"
#include "ui/main_form.h"
#include "ui/program_icon.h"
#include "ui/text.h"

namespace {

// The start file lives in the user's configuration folder, which is made if it is missing.
std::string StartFilePath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(folder);
  return FromQt(QDir(folder).filePath("Start.gwom"));
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away (of a trajectory recorded into a FIFO) is a failed write, said in a
  // message, not the end of the program and of the structure in the window.
  std::signal(SIGPIPE, SIG_IGN);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Orvendel");
  // No display name: Qt would append it to every dialog's title.
  QApplication::setDesktopFileName("orvendel");
  QApplication::setWindowIcon(ProgramIcon());

  Model model;
  model.StartFilePath = StartFilePath();

  TMainForm mainForm(model);
  TEditDlg editDlg(model, &mainForm);
  editDlg.hide();
  mainForm.SetEditDlg(&editDlg);
  TAboutBox aboutBox(&mainForm);
  mainForm.SetAboutBox(&aboutBox);

  mainForm.show();
  return QApplication::exec();
}
