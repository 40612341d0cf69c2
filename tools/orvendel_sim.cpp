// orvendel-sim: looks at, runs and changes structure files from a terminal, one verb per task.
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refusals.h"
#include "verbs.h"

namespace {

constexpr Verb Verbs[] = {
    {"show", "FILE [--velocities|--pairs] [--exact]", ShowVerb,
     "lists a structure file's taons as the window does, or the distances of its pairs"},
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
    {"frame", "TRAJ.xyz --step K|--last --base FILE.gwo --out OUT.gwo", FrameVerb,
     "writes the structure at one frame of a trajectory, to run on from there"},
};

void PrintUsageLine(std::ostream& out, const char* lead, const Verb& v) {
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

bool AsksForHelpOrVersion(const char* word) {
  return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0 ||
         std::strcmp(word, "--version") == 0;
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

// Whether the verb's option takes a value, read from its usage line, where such an option is
// followed by its value's name ("--steps N", "[--dt X]") and a flag stands alone ("[--cool]",
// "|--spiral --out"); nothing for a name the usage does not give.
std::optional<bool> TakesValue(const Verb& v, std::string_view option) {
  const std::string_view usage = v.arguments;
  std::size_t at = 0;
  while ((at = usage.find(option, at)) != std::string_view::npos) {
    const std::size_t end = at + option.size();
    const bool starts =
        at == 0 || usage[at - 1] == ' ' || usage[at - 1] == '[' || usage[at - 1] == '|';
    if (starts &&
        (end == usage.size() || usage[end] == ' ' || usage[end] == ']' || usage[end] == '|'))
      return end + 1 < usage.size() && usage[end] == ' ' && usage[end + 1] != '[' &&
             usage[end + 1] != '-';
    at = end;
  }
  return std::nullopt;
}

// "--steps=10" as "--steps 10", as other commands take it. Nothing, with the problem, for a flag
// given a value; an unknown "--name=value" stays whole, for the verb to refuse by its name.
std::optional<Words> ValuesApart(const Verb& v, Words words, std::string& problem) {
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (!words.IsOption(k) || words[k].rfind("--", 0) != 0) continue;
    const std::size_t equals = words[k].find('=');
    if (equals == std::string::npos) continue;
    const std::string option = words[k].substr(0, equals);
    const std::optional<bool> value = TakesValue(v, option);
    if (!value) continue;
    if (!*value) {
      problem = option + " takes no value, not '" + words[k] + "'";
      return std::nullopt;
    }
    std::string given = words[k].substr(equals + 1);
    words[k] = option;
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(++k), std::move(given));
    if (words.operands != std::size_t(-1)) ++words.operands;
  }
  return words;
}

// What was asked for went to standard output; a full disk or a closed output says so, as a
// script that keeps the usage or the version in a file would otherwise take an empty one.
int Printed(const char* what) {
  std::cout.flush();
  if (std::cout) return 0;
  std::cerr << "orvendel-sim: Cannot write the " << what << '\n';
  return ExitOutputError;
}

}  // namespace

void PrintUsage(std::ostream& err) {
  const char* lead = "usage: ";
  for (const Verb& v : Verbs) {
    PrintUsageLine(err, lead, v);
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

void PrintVerbUsage(std::ostream& err, const Verb& v) {
  PrintUsageLine(err, "usage: ", v);
}

int PrintVerbHelp(const Verb& v) {
  PrintUsageLine(std::cout, "usage: ", v);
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
    // "help run", and "--help run" as git takes it: that verb's help. "help shw" and "-h shw"
    // printed the whole help as if the verb were known, and "help --help" said that --help is
    // an unknown verb: a further --help or -h asks for no more than the first. A --version after
    // it is not asked for first, and GNU tools answer the first: "--help --version" was an
    // unknown verb '--version'.
    std::vector<const char*> verbs;
    for (int k = 2; k < argc; ++k)
      // "help help" said "unknown verb 'help'", though "help --help" is the whole help.
      if (!AsksForHelpOrVersion(argv[k]) && std::strcmp(argv[k], "help") != 0)
        verbs.push_back(argv[k]);
    if (!verbs.empty()) {
      const Verb* v = VerbNamed(verbs[0]);
      if (!v) return Refuse(std::cerr, std::string("unknown verb '") + verbs[0] + "'");
      if (verbs.size() > 1)
        return Refuse(std::cerr, std::string("help takes one verb, not also '") + verbs[1] + "'");
      return PrintVerbHelp(*v);
    }
    PrintHelp(std::cout);
    return Printed("usage");
  }
  if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
    // "--version x" was an unknown verb '--version'; "--version --help" asks for the version
    // first, as "--help --version" asks for the help.
    for (int k = 2; k < argc; ++k)
      if (!AsksForHelpOrVersion(argv[k]) && std::strcmp(argv[k], "help") != 0)
        return Refuse(std::cerr,
                      std::string("--version takes nothing after it, not '") + argv[k] + "'");
    std::cout << "orvendel-sim " << ORVENDEL_VERSION << '\n';
    return Printed("version");
  }
  if (argc >= 2) {
    if (const Verb* v = VerbNamed(argv[1])) {
      const Words words(argv + 2, argv + argc);
      if (AsksForHelp(words)) return PrintVerbHelp(*v);
      std::string problem;
      const std::optional<Words> apart = ValuesApart(*v, FilesAfterDashes(words), problem);
      if (!apart) return Refuse(std::cerr, v->name, problem);
      return v->run(*apart, std::cout, std::cerr);
    }
    std::cerr << "orvendel-sim: unknown verb '" << argv[1] << "'\n";
  }
  PrintUsage(std::cerr);
  return ExitUsage;
}
