// Whether the window has a display to go on; see display_check.h.
#include "ui/display_check.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kWhatToDo =
    "start it in a desktop session or set DISPLAY; orvendel-sim works without a display";

bool IsSet(const EnvironmentLookup& variable, const char* name) {
  const char* value = variable(name);
  return value && *value;
}

bool IsOption(const char* word, const char* name) {
  return std::strcmp(word, name) == 0 || (word[0] == '-' && std::strcmp(word + 1, name) == 0);
}

// The value of Qt's "-NAME VALUE" (or "--NAME VALUE") argument, the last one given, or null:
// the display Qt's X11 plugin takes from -display, the platform from -platform.
const char* NamedValue(int argc, char** argv, const char* name) {
  const char* named = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (IsOption(argv[i], name)) named = argv[++i];
  return named;
}

const char* NamedDisplay(int argc, char** argv) {
  return NamedValue(argc, argv, "-display");
}

// Qt takes "-platform NAME" from the arguments, as QT_QPA_PLATFORM, and its X11 plugin a
// display, as DISPLAY.
bool NamesPlatformOrDisplay(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (IsOption(argv[i], "-platform")) return true;
  return NamedDisplay(argc, argv) != nullptr;
}

QtMessageHandler qtHandler = nullptr;
std::string displayArgument;  // ", -display NAME" and ", -platform NAME" as the arguments name them

void EndOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (qtHandler) qtHandler(type, context, message);
    return;
  }
  // Qt's warnings above name the display and the plugin; its fatal text would only add advice
  // to reinstall. Ours names the display, and the platform Qt was told to use, if any.
  const char* display = std::getenv("DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string told =
      platform && *platform ? std::string(", QT_QPA_PLATFORM=") + platform : std::string();
  std::fprintf(stderr, "orvendel: no display could be opened (DISPLAY=%s%s%s): %s\n",
               display ? display : "", displayArgument.c_str(), told.c_str(), kWhatToDo);
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

std::string MissingDisplay(int argc, char** argv, const EnvironmentLookup& variable) {
  if (NamesPlatformOrDisplay(argc, argv) || IsSet(variable, "QT_QPA_PLATFORM")) return {};
  if (IsSet(variable, "DISPLAY") || IsSet(variable, "WAYLAND_DISPLAY") ||
      IsSet(variable, "WAYLAND_SOCKET"))
    return {};
  const char* session = variable("XDG_SESSION_TYPE");
  if (session && std::strcmp(session, "wayland") == 0) return {};
  return std::string("orvendel: no display (DISPLAY is not set): ") + kWhatToDo;
}

DisplayFailureGuard::DisplayFailureGuard(int argc, char** argv) {
  displayArgument.clear();
  // A platform that Qt cannot load ends it here too; the line names it, not only the display.
  for (const char* name : {"-display", "-platform"})
    if (const char* value = NamedValue(argc, argv, name))
      displayArgument += std::string(", ") + name + " " + value;
  qtHandler = qInstallMessageHandler(EndOnFatal);
}

DisplayFailureGuard::~DisplayFailureGuard() {
  qInstallMessageHandler(qtHandler);
  qtHandler = nullptr;
}
