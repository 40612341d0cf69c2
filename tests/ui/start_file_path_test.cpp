// Where the start file lives, by the environment the program is started in.
#include "ui/start_file_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <optional>
#include <string>

#include "temp_folder.h"

namespace {

// Sets a variable for the test and puts back what it was.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct ConfigCase {
  const char* name;
  // XDG_CONFIG_HOME, "@" standing for an absolute folder of the test's; none for unset.
  std::optional<std::string> xdgConfigHome;
  bool inThatFolder;
};

void PrintTo(const ConfigCase& c, std::ostream* os) {
  *os << c.name;
}

class StartFilePathTest : public testing::TestWithParam<ConfigCase> {};

TEST_P(StartFilePathTest, LiesInAnAbsoluteXdgConfigHomeElseInTheHomesConfigFolder) {
  const ConfigCase& c = GetParam();
  TempFolder dir;
  const std::string home = dir / "home", config = dir / "config", started = dir / "started";
  for (const std::string& folder : {home, config, started})
    QDir().mkpath(QString::fromStdString(folder));
  const ScopedVariable homeVariable("HOME", home);
  const ScopedVariable xdg("XDG_CONFIG_HOME",
                           c.xdgConfigHome == "@" ? std::optional(config) : c.xdgConfigHome);
  const QString wasCurrent = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(started));

  const std::string path = StartFilePath();

  QDir::setCurrent(wasCurrent);
  EXPECT_EQ(path, (c.inThatFolder ? config : home + "/.config") + "/Orvendel/Start.gwom");
  EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).absoluteDir().exists())
      << "its folder is made";
  EXPECT_TRUE(QDir(QString::fromStdString(started)).isEmpty()) << "nothing where it started";
}

INSTANTIATE_TEST_SUITE_P(Cases, StartFilePathTest,
                         testing::Values(ConfigCase{"Absolute", "@", true},
                                         ConfigCase{"Unset", std::nullopt, false},
                                         ConfigCase{"Relative", "settings", false},
                                         ConfigCase{"QuotedTilde", "~/.config", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
