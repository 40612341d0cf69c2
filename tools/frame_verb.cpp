// orvendel-sim frame: one frame of a recorded trajectory as a structure file again, so that a run
// can go on from the moment a long recording showed to be the one that matters.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "model/file_error.h"
#include "model/file_names.h"
#include "model/xyz_file.h"
#include "number_words.h"
#include "output_clash.h"
#include "refusals.h"
#include "structure_io.h"
#include "verbs.h"

namespace {

struct FrameOptions {
  std::string trajectory;
  std::optional<int> step;  // nothing for --last
  bool last = false;
  std::optional<std::string> base, out;
};

std::optional<FrameOptions> ParseFrameOptions(const Words& args, std::string& problem) {
  FrameOptions o;
  bool haveTrajectory = false;
  for (std::size_t k = 0; k < args.size() && problem.empty(); ++k) {
    const std::string& a = args[k];
    const auto value = [&](bool seen) -> const std::string* {
      if (seen)
        problem = GivenTwice(a);
      else if (k + 1 >= args.size())
        problem = NeedsValue(a);
      else
        return &args[++k];
      return nullptr;
    };
    if (!args.IsOption(k)) {
      if (haveTrajectory) problem = Unexpected(a, true);
      o.trajectory = a;
      haveTrajectory = true;
    } else if (a == "--step") {
      if (const std::string* v = value(o.step.has_value())) {
        o.step = WholeOf(*v);
        if (!o.step || *o.step < 0)
          problem = BadValue(a, *v, "a whole number from 0 to 2147483647");
      }
    } else if (a == "--last") {
      if (o.last) problem = GivenTwice(a);
      o.last = true;
    } else if (a == "--base") {
      if (const std::string* v = value(o.base.has_value())) o.base = *v;
    } else if (a == "--out") {
      if (const std::string* v = value(o.out.has_value())) o.out = *v;
    } else {
      problem = Unexpected(a);
    }
  }
  if (problem.empty()) {
    if (!haveTrajectory)
      problem = "frame needs a trajectory file";
    else if (o.step.has_value() == o.last)
      problem = o.last ? "--step K and --last each choose the frame; give one of them"
                       : "frame needs --step K or --last";
    else if (!o.base)
      problem = "frame needs --base FILE.gwo, the structure that was run";
    else if (!o.out)
      problem = "frame needs --out OUT.gwo";
    else if (*o.out == "-")
      problem = DashOutput("--out");
    else if (o.base->empty() || o.out->empty())
      problem = EmptyName(o.base->empty() ? "--base" : "--out");
    else if (o.out->back() == '/')
      problem = FolderNotFile("--out", *o.out);
  }
  if (!problem.empty()) return std::nullopt;
  return o;
}

// The frame chosen, with what the file held besides, for a step that is not there.
struct Found {
  std::optional<XyzFrameRead> frame;
  int frames = 0;
  // Not the first and last frame's: recordings joined one after the other may start over.
  int lowestStep = 0, highestStep = 0;
};

std::string StepsHeld(const std::string& trajectory, const Found& found) {
  if (found.frames == 0) return "\"" + trajectory + "\" holds no frame";
  return "\"" + trajectory + "\" holds " + std::to_string(found.frames) +
         (found.frames == 1 ? " frame, of step " : " frames, of steps ") +
         std::to_string(found.lowestStep) +
         (found.frames == 1 ? "" : " to " + std::to_string(found.highestStep));
}

// The frame's taons, values and time step into m, the structure that was run; the problem when
// the frame cannot be of it.
std::string Apply(Model& m, const XyzFrameRead& frame, const std::string& base) {
  const std::string step = "the frame of step " + std::to_string(frame.info.step);
  TaonArray<bool> inFrame{};
  for (const XyzTaon& t : frame.taons) {
    // With the pair rule on, FILE may be the run's later state saved over it (run --out FILE,
    // the window's Save), which the rule has taken the taon from since; the frame holds all of it.
    if (!m.DaoPresent[t.id] && !m.PairRemoval)
      return "taon " + std::to_string(t.id) + " is in " + step + " but absent from \"" + base +
             "\", and the structure's pair rule is off: that is not the structure that was run";
    inFrame[t.id] = true;
  }
  for (int i = 1; i <= Model::TaonCount; ++i) {
    if (!m.DaoPresent[i] || inFrame[i]) continue;
    // Only the pair rule takes a taon away during a run.
    if (!m.PairRemoval)
      return "taon " + std::to_string(i) + " of \"" + base + "\" is not in " + step +
             ", and the structure's pair rule is off: that is not the structure that was run";
    m.DaoPresent[i] = false;
  }
  Reals* const columns[] = {&m.DaoX, &m.DaoY, &m.DaoZ, &m.DaoV, &m.DaoU, &m.DaoW, &m.DaoA, &m.DaoB};
  for (const XyzTaon& t : frame.taons) {
    m.DaoPresent[t.id] = true;
    for (int v = 0; v < 8; ++v) (*columns[v])[t.id] = t.values[v];
  }
  m.Dt = frame.info.dt;
  return "";
}

}  // namespace

int FrameVerb(const Words& args, std::ostream&, std::ostream& err) {
  std::string problem;
  const std::optional<FrameOptions> o = ParseFrameOptions(args, problem);
  if (!o) return Refuse(err, "frame", problem);
  // The trajectory may hold hours of a run: an --out over it would lose them.
  if (const std::string clash = OutputClash(
          *o->base,
          {{"the trajectory", o->trajectory, false, true}, {"--out", *o->out, false, true}});
      !clash.empty())
    return Refuse(err, "frame", clash);

  // Any file reads as a structure: a trajectory's text gave the pair rule on, and a distance made
  // of its letters, to a frame that looked well. Refused before the hours of frames are read.
  if (SameFile(o->trajectory, *o->base))
    return Refuse(err, "frame",
                  "the trajectory '" + o->trajectory + "' and --base '" + *o->base +
                      "' are one file: --base is the structure file that was run");

  Model m;
  if (!LoadSaying(*o->base, m, err)) return ExitFileError;
  if (!CanSaveSaying(*o->out, err)) return ExitOutputError;

  Found found;
  try {
    XyzReader reader(o->trajectory);
    // Frames cut off where another recording was joined after them, once the reading ends.
    bool noted = false;
    const auto notePassedOver = [&] {
      for (const std::string& cut : reader.PassedOver())
        err << "orvendel-sim: note: " << cut << '\n';
      noted = true;
    };
    try {
      // Only the frame chosen has its reals read: the others only checked, at a fraction.
      while (std::optional<XyzFrameRead> frame = reader.Skim()) {
        const int step = frame->info.step;
        if (found.frames++ == 0) found.lowestStep = found.highestStep = step;
        found.lowestStep = std::min(found.lowestStep, step);
        found.highestStep = std::max(found.highestStep, step);
        // One recording counts up, but files joined one after the other may hold a step twice;
        // the later is the state the last of them went on from.
        if (o->last || step == *o->step) found.frame = std::move(frame);
      }
    } catch (const XyzCutOffError& e) {
      // A run killed part-way leaves its last frame cut off; the whole frames before it are as
      // good as ever, but the cut one may have been the last, or another of the step asked for.
      notePassedOver();
      if (!found.frame || o->last) throw;
      err << "orvendel-sim: note: " << e.what() << "; step " << *o->step
          << " is of a whole frame before it\n";
    }
    if (!noted) notePassedOver();
    if (found.frame) reader.Read(*found.frame);
  } catch (const XyzFormatError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return ExitFileError;
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return ExitFileError;
  }
  if (!found.frame) {
    err << "orvendel-sim: ";
    if (o->last)
      err << StepsHeld(o->trajectory, found) << '\n';
    else
      err << "step " << *o->step << " is not in the trajectory: " << StepsHeld(o->trajectory, found)
          << '\n';
    return ExitFileError;
  }
  if (const std::string why = Apply(m, *found.frame, *o->base); !why.empty()) {
    err << "orvendel-sim: " << why << '\n';
    return ExitFileError;
  }
  if (!found.frame->exact)
    err << "orvendel-sim: note: \"" << o->trajectory
        << "\" was recorded with doubles, before trajectories held the extended values: \""
        << *o->out << "\" holds the doubles nearest the state, not the state itself\n";
  return SaveSaying(m, *o->out, err) ? 0 : ExitOutputError;
}
