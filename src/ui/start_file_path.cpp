// Where the start file lives: the user's configuration folder.
#include "ui/start_file_path.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <filesystem>
#include <system_error>

#include "ui/text.h"

namespace {

// A variable's bytes, one character each: Qt reads the environment as UTF-8, so that a folder
// named in an 8-bit code page (a home "/home/j\xF6rg" under a Latin-1 locale) came back as
// another name, made beside the real one. Latin-1 keeps every byte through QDir's path rules.
QString Variable(const char* name) {
  return QString::fromLatin1(qgetenv(name));
}

}  // namespace

std::string StartFilePath() {
  const passwd* account = getpwuid(getuid());
  return StartFilePath(account && account->pw_dir ? account->pw_dir : "");
}

std::string StartFilePath(const std::string& accountHome) {
  QString folder = Variable("XDG_CONFIG_HOME");
  // Qt takes a relative XDG_CONFIG_HOME (a quoted "~/.config" among them) as it stands, which
  // would keep one start file in each folder the program is started from; such a path means
  // nothing, and the default folder is used.
  if (folder.isEmpty() || QDir::isRelativePath(folder)) {
    QString home = Variable("HOME");
    // Started without HOME (env -i, a service manager), the folder was /.config, one for every
    // user at the root of the file system; the shell's ~ takes the account's home then, too.
    if (home.isEmpty()) home = QString::fromLatin1(accountHome.c_str());
    home = QDir::cleanPath(home);
    folder = (home == "/" ? QString() : home) + "/.config";
  }
  const std::string path =
      folder.toLatin1().toStdString() + "/" + FromQt(QCoreApplication::applicationName());
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
  return path + "/Start.gwom";
}
