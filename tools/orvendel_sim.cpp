// orvendel-sim: looks at, runs and changes structure files from a terminal, one verb per task.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "verbs.h"

namespace {

constexpr Verb Verbs[] = {
    {"show", "FILE [--velocities] [--exact]", ShowVerb,
     "lists a structure file's taons as the window does"},
    {"run",
     "FILE --steps N [--formula PE[-Gravons]|E[-Gravons]|PES[-Gravons]] [--cool] [--no-blockade] "
     "[--dt X] [--threads N] "
     "[--out OUT.gwo] [--save-every K] [--time] [--progress SECONDS] [--report OUT.csv] "
     "[--every K] [--until-settled EPS] "
     "[--trajectory OUT.xyz] [--frames DIR] [--size WxH] [--teta A] [--psi B] [--phi C] "
     "[--scale S] [--shift DX,DY] [--center X,Y] [--numbers] [--no-contour]",
     RunVerb,
     "runs N steps of a structure file, then lists it; saves, reports, records and draws the run "
     "on request"},
    {"picture",
     "FILE|--spiral --out OUT.png|OUT.svg [--size WxH] [--teta A] [--psi B] [--phi C] "
     "[--scale S] [--shift DX,DY] [--center X,Y] [--numbers] [--no-contour]",
     PictureVerb, "draws a structure, or the spiral, as the window shows it, into a PNG or SVG"},
    {"set", "FILE NAME=VALUE... --out OUT.gwo", SetVerb,
     "writes a copy of a structure file with values changed (dt=0.005, 3.x=1.5, 7.present=no)"},
};

void PrintVerbUsage(std::ostream& out, const char* lead, const Verb& v) {
  out << lead << "orvendel-sim " << v.name << ' ' << v.arguments << '\n';
}

void PrintSummary(std::ostream& out, const Verb& v) {
  out << "  " << v.name << std::string(9 - std::strlen(v.name), ' ') << v.summary << '\n';
}

constexpr const char* ManualPage =
    "Every option is described in the manual page: man orvendel-sim (in the sources: man "
    "docs/orvendel-sim.1)\n";

// Anywhere among the verb's words before a "--", so that a command half written can ask.
bool AsksForHelp(const Words& words) {
  const auto end = std::find(words.begin(), words.end(), "--");
  return std::any_of(words.begin(), end,
                     [](const std::string& w) { return w == "--help" || w == "-h"; });
}

// The words after a "--" are files or values, as for other commands: a file named -x.gwo was
// taken for an unknown option, and "--" itself as well.
Words FilesAfterDashes(Words words) {
  const auto dashes = std::find(words.begin(), words.end(), "--");
  if (dashes == words.end()) return words;
  words.operands = static_cast<std::size_t>(dashes - words.begin());
  words.erase(dashes);
  return words;
}

// What was asked for went to standard output; a full disk or a closed output says so, as a
// script that keeps the usage or the version in a file would otherwise take an empty one.
int Printed(const char* what) {
  std::cout.flush();
  if (std::cout) return 0;
  std::cerr << "orvendel-sim: cannot write the " << what << '\n';
  return ExitOutputError;
}

}  // namespace

void PrintUsage(std::ostream& err) {
  const char* lead = "usage: ";
  for (const Verb& v : Verbs) {
    PrintVerbUsage(err, lead, v);
    lead = "       ";
  }
  err << lead << "orvendel-sim --help | --version\n";
}

void PrintHelp(std::ostream& out) {
  PrintUsage(out);
  out << '\n';
  for (const Verb& v : Verbs) PrintSummary(out, v);
  out << '\n' << ManualPage;
}

int PrintVerbHelp(const Verb& v) {
  PrintVerbUsage(std::cout, "usage: ", v);
  std::cout << '\n';
  PrintSummary(std::cout, v);
  std::cout << '\n' << ManualPage;
  return Printed("usage");
}

const Verb* VerbNamed(const char* name) {
  for (const Verb& v : Verbs)
    if (std::strcmp(name, v.name) == 0) return &v;
  return nullptr;
}

int main(int argc, char** argv) {
  // Under ulimit -f a write past the limit would end the tool half-way through a save; failed,
  // it is said as any other failed write, and the old file stays.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
                    std::strcmp(argv[1], "help") == 0)) {
    // "help run" as git and its kind take it: that verb's help.
    if (argc == 3 && std::strcmp(argv[1], "help") == 0)
      if (const Verb* v = VerbNamed(argv[2])) return PrintVerbHelp(*v);
    PrintHelp(std::cout);
    return Printed("usage");
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "orvendel-sim " << ORVENDEL_VERSION << '\n';
    return Printed("version");
  }
  if (argc >= 2) {
    if (const Verb* v = VerbNamed(argv[1])) {
      const Words words(argv + 2, argv + argc);
      if (!AsksForHelp(words)) return v->run(FilesAfterDashes(words), std::cout, std::cerr);
      return PrintVerbHelp(*v);
    }
    std::cerr << "orvendel-sim: unknown verb '" << argv[1] << "'\n";
  }
  PrintUsage(std::cerr);
  return ExitUsage;
}
