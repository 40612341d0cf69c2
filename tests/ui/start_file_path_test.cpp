// Where the start file lives, by the environment the program is started in.
#include "ui/start_file_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <filesystem>
#include <iterator>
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

// How HOME is given: as the test's home folder, or not at all, when the account's home counts.
enum class Home { Variable, Unset, Empty };

struct ConfigCase {
  const char* name;
  // XDG_CONFIG_HOME, "@" standing for an absolute folder of the test's; none for unset.
  std::optional<std::string> xdgConfigHome;
  bool inThatFolder;
  // The folders' names; in an 8-bit code page, as a locale of that code page names them.
  const char* homeLeaf = "home";
  const char* configLeaf = "config";
  Home given = Home::Variable;
};

void PrintTo(const ConfigCase& c, std::ostream* os) {
  *os << c.name;
}

class StartFilePathTest : public testing::TestWithParam<ConfigCase> {};

TEST_P(StartFilePathTest, LiesInAnAbsoluteXdgConfigHomeElseInTheHomesConfigFolder) {
  const ConfigCase& c = GetParam();
  TempFolder dir;
  const std::string home = dir / c.homeLeaf, config = dir / c.configLeaf, started = dir / "started";
  for (const std::string& folder : {home, config, started})
    std::filesystem::create_directory(folder);
  const ScopedVariable homeVariable(
      "HOME", c.given == Home::Variable
                  ? std::optional(home)
                  : (c.given == Home::Empty ? std::optional<std::string>("") : std::nullopt));
  // The account's home is the test's own home where HOME is not given, else a folder that
  // must stay unmade.
  const std::string accountHome = c.given == Home::Variable ? dir / "account" : home;
  const ScopedVariable xdg("XDG_CONFIG_HOME",
                           c.xdgConfigHome == "@" ? std::optional(config) : c.xdgConfigHome);
  const QString wasCurrent = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(started));

  const std::string path = StartFilePath(accountHome);

  QDir::setCurrent(wasCurrent);
  EXPECT_EQ(path, (c.inThatFolder ? config : home + "/.config") + "/Orvendel/Start.gwom");
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(path).parent_path()))
      << "its folder is made";
  EXPECT_TRUE(std::filesystem::is_empty(started)) << "nothing where it started";
  const std::filesystem::directory_iterator beside(dir.path());
  EXPECT_EQ(std::distance(begin(beside), end(beside)), 3) << "no other folder beside them";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartFilePathTest,
    testing::Values(ConfigCase{"Absolute", "@", true}, ConfigCase{"Unset", std::nullopt, false},
                    ConfigCase{"Relative", "settings", false},
                    ConfigCase{"QuotedTilde", "~/.config", false},
                    ConfigCase{"Latin1Home", std::nullopt, false, "h\xF6me"},
                    ConfigCase{"Cp1251Config", "@", true, "home", "\xEA\xEE\xED\xF4\xE8\xE3"},
                    ConfigCase{"HomeUnset", std::nullopt, false, "home", "config", Home::Unset},
                    ConfigCase{"HomeEmpty", std::nullopt, false, "home", "config", Home::Empty},
                    ConfigCase{"HomeUnsetAbsolute", "@", true, "home", "config", Home::Unset}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
