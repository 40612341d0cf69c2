// Why orvendel-sim refuses a command line.
#include "refusals.h"

#include <ostream>

#include "verbs.h"

// Builds the wording of command-line refusals and prints them. The string functions only compose
// text; a caller passes the result to a Refuse overload, which writes the reason, then the usage,
// and hands back the exit status to return.
std::string NeedsValue(const std::string& option) {
  return option + " needs a value";
}

std::string GivenTwice(const std::string& option) {
  return option + " is given twice";
}

std::string BadValue(const std::string& option, const std::string& value,
                     const std::string& wanted) {
  return option + ": '" + value + "' is not " + wanted;
}

std::string Unexpected(const std::string& word, bool operand) {
  // The size test comes first because front() on an empty word is undefined. It also makes a lone
  // "-" count as a file: "-x" is an unknown option, "-" a second file.
  if (!operand && word.size() > 1 && word.front() == '-') return "unknown option '" + word + "'";
  return "one file only, not also '" + word + "'";
}

std::string DashOutput(const std::string& option, bool folder) {
  const std::string what = folder ? "folder" : "file";
  return option + ": '-' would be a " + what + " named -, not standard output; give ./- for that " +
         what;
}

std::string EmptyName(const std::string& option, bool folder) {
  return option + ": '' names no " + (folder ? "folder" : "file");
}

std::string FolderNotFile(const std::string& option, const std::string& name) {
  return option + ": '" + name + "' ends in /, which names a folder, not a file";
}

int Refuse(std::ostream& err, const std::string& why) {
  err << "orvendel-sim: " << why << '\n';
  PrintUsage(err);
  return ExitUsage;
}

int Refuse(std::ostream& err, const char* verb, const std::string& why) {
  const Verb* v = VerbNamed(verb);
  // A name that matches no verb falls back to the general usage.
  if (!v) return Refuse(err, why);
  err << "orvendel-sim: " << why << '\n';
  PrintVerbUsage(err, *v);
  return ExitUsage;
}
