// The program entry: the application, its three windows and the event loop.
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "model/model.h"
#include "ui/about_box.h"
#include "ui/display_check.h"
#include "ui/edit_dlg.h"
#include "ui/main_form.h"
#include "ui/program_icon.h"
#include "ui/start_file_path.h"

int main(int argc, char** argv) {
  // A reader that goes away (of a trajectory recorded into a FIFO) is a failed write, said in a
  // message, not the end of the program and of the structure in the window.
  std::signal(SIGPIPE, SIG_IGN);
  // Under ulimit -f a save past the limit would end the program and take the structure in the
  // window with it; failed, the save says so, as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::string missing =
      MissingDisplay(argc, argv, [](const char* name) { return std::getenv(name); });
  if (!missing.empty()) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return 1;
  }
  std::optional<DisplayFailureGuard> displayGuard(std::in_place, argc, argv);
  QApplication app(argc, argv);
  displayGuard.reset();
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
