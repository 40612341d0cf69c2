// Whether the window has a display to go on, asked before Qt is started: without one, Qt ended
// the program with a core dump and the advice to reinstall it.
#pragma once

#include <functional>
#include <string>

// A variable of the environment, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Empty when Qt may try to start: a display (DISPLAY or Qt's -display argument), a Wayland
// session, or a platform chosen by QT_QPA_PLATFORM or by Qt's -platform argument. Otherwise the
// one line that says what to do.
std::string MissingDisplay(int argc, char** argv, const EnvironmentLookup& variable);

// While one lives, a fatal message of Qt's (a display that was named but could not be opened:
// its server gone, or an ssh login's forwarding expired) ends the program with a line of ours
// and status 1 instead of Qt's text and an abort. The line names the display and the
// platform that the arguments Qt is started with name, if any.
class DisplayFailureGuard {
 public:
  DisplayFailureGuard(int argc, char** argv);
  ~DisplayFailureGuard();
  DisplayFailureGuard(const DisplayFailureGuard&) = delete;
  DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;
};
