// Where the start file lives: the user's configuration folder.
#include "ui/start_file_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "ui/text.h"

std::string StartFilePath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  // Qt takes a relative XDG_CONFIG_HOME (a quoted "~/.config" among them) as it stands, which
  // would keep one start file in each folder the program is started from; such a path means
  // nothing, and the default folder is used.
  if (QDir::isRelativePath(folder))
    folder = QDir::home().filePath(".config/" + QCoreApplication::applicationName());
  QDir().mkpath(folder);
  return FromQt(QDir(folder).filePath("Start.gwom"));
}
