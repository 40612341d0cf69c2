// The verbs of orvendel-sim: each takes the words after its name and returns the exit status.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

// A verb's words, without the "--" that ends its options: from `operands` on, every word is a file
// or a value, however it begins.
struct Words : std::vector<std::string> {
  using std::vector<std::string>::vector;
  std::size_t operands = std::size_t(-1);

  // Whether word k is an option's name: it begins with '-' (a lone "-" does not) and comes before
  // the "--".
  bool IsOption(std::size_t k) const {
    const std::string& w = (*this)[k];
    return k < operands && w.size() > 1 && w.front() == '-';
  }
};
using VerbMain = int (*)(const Words& args, std::ostream& out, std::ostream& err);

struct Verb {
  const char* name;
  const char* arguments;  // for the usage line, after the verb's name
  VerbMain run;
  const char* summary;  // what it is for, in a line of --help
};

// Exit status for bad usage and for a file that cannot be read.
inline constexpr int ExitUsage = 2;
inline constexpr int ExitFileError = 2;
// Exit status when the output itself could not be written.
inline constexpr int ExitOutputError = 1;
// Exit status when a run step meets a floating-point fault.
inline constexpr int ExitFault = 1;
// Exit status of --until-settled when the run did not settle within its steps.
inline constexpr int ExitNotSettled = 3;

// Prints "usage: orvendel-sim ..." with one line per verb.
void PrintUsage(std::ostream& err);
// The usage, then what each verb is for and where every option is described.
void PrintHelp(std::ostream& out);
// "usage: orvendel-sim show FILE [--velocities] [--exact]": the usage of v alone.
void PrintVerbUsage(std::ostream& err, const Verb& v);
// The verb of that name; nothing for a name no verb has.
const Verb* VerbNamed(const char* name);

// show FILE [--velocities] [--exact]: the listing of a structure file.
int ShowVerb(const Words& args, std::ostream& out, std::ostream& err);
// run FILE --steps N [...]: N run steps of a structure file, then its listing; --threads N
// splits each step among N threads, else the automatic count (ORVENDEL_THREADS or the cores).
int RunVerb(const Words& args, std::ostream& out, std::ostream& err);
// picture FILE|--spiral --out OUT.png|OUT.svg [...]: the picture of the window's view.
int PictureVerb(const Words& args, std::ostream& out, std::ostream& err);
// set FILE NAME=VALUE... --out OUT.gwo: the structure file with values changed, such as 5.B=1.6,
// all.V=0, 7.present=no, dt=0.02 or pair-rule=yes.
int SetVerb(const Words& args, std::ostream& out, std::ostream& err);
// frame TRAJ.xyz --step K|--last --base FILE.gwo --out OUT.gwo: the structure at one frame of a
// trajectory, the frame's taons, A, B and time step in the base structure's other bytes.
int FrameVerb(const Words& args, std::ostream& out, std::ostream& err);
