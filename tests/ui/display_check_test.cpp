// Whether the program goes on to Qt or says first that there is no display, by the environment
// and the arguments it is started with.
#include "ui/display_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Start {
  const char* what;
  std::map<std::string, std::string> environment;
  std::vector<std::string> arguments;
  // True when a message is expected, false when the program may go on to Qt.
  bool refused;
};

// An empty DISPLAY counts as none, and XDG_SESSION_TYPE helps only when it says wayland. On the
// command line, a platform or display option clears the way by itself, with one dash or two.
const Start kStarts[] = {
    {"nothing set", {}, {}, true},
    {"empty DISPLAY", {{"DISPLAY", ""}}, {}, true},
    {"a session's other variables", {{"HOME", "/home/a"}, {"XDG_SESSION_TYPE", "tty"}}, {}, true},
    {"X display", {{"DISPLAY", ":0"}}, {}, false},
    {"forwarded X display", {{"DISPLAY", "localhost:10.0"}}, {}, false},
    {"Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
    {"Wayland socket", {{"WAYLAND_SOCKET", "3"}}, {}, false},
    {"Wayland session", {{"XDG_SESSION_TYPE", "wayland"}}, {}, false},
    {"offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
    {"vnc", {{"QT_QPA_PLATFORM", "vnc"}}, {}, false},
    {"-platform", {}, {"-platform", "offscreen"}, false},
    {"--platform", {}, {"--platform", "offscreen"}, false},
    {"-display", {}, {"-display", ":0"}, false},
    {"--display", {}, {"--display", "localhost:10.0"}, false},
    // Qt's X11 plugin takes the word after it only where there is one.
    {"-display without a name", {}, {"-display"}, true},
    {"another argument", {}, {"-style", "fusion"}, true},
};

TEST(DisplayCheckTest, RefusesOnlyWhenNeitherADisplayNorAPlatformIsNamed) {
  for (const Start& start : kStarts) {
    // The first word takes the place of the program name, as in a real argv, so the options start
    // at index 1.
    std::vector<std::string> words = {"orvendel"};
    words.insert(words.end(), start.arguments.begin(), start.arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so words must be complete by now; adding to it
    // later could move them.
    for (std::string& word : words) argv.push_back(word.data());
    // A C argument list ends in a null pointer, which argc does not count.
    argv.push_back(nullptr);
    const std::string said = MissingDisplay(
        static_cast<int>(words.size()), argv.data(), [&](const char* name) -> const char* {
          // Answers as getenv does, with null for an unset variable, so unset and empty stay
          // distinct cases. The lookup reads only the table, never the environment the tests run
          // in.
          const auto found = start.environment.find(name);
          return found == start.environment.end() ? nullptr : found->second.c_str();
        });
    // An empty result means go on; any text is the refusal.
    EXPECT_EQ(!said.empty(), start.refused) << start.what << ": " << said;
    if (start.refused) {
      // The refusal must fit on one line and name the variable to set.
      EXPECT_EQ(said.find('\n'), std::string::npos) << start.what;
      EXPECT_NE(said.find("DISPLAY"), std::string::npos) << start.what;
    }
  }
}

}  // namespace
