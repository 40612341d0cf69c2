// orvendel-sim frame: a frame of a recorded trajectory as a structure file, run as a user runs
// it: the structure is the run's, bit for bit, and the run goes on from it as if never stopped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "model/extended.h"
#include "model/record.h"
#include "model/structure_file.h"
#include "model/taon_record.h"
#include "record_bytes.h"
#include "run_tool.h"
#include "structures.h"
#include "temp_folder.h"

namespace {

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A structure with fill bytes and a presence byte of 2 that only the base can give the output.
std::string WriteBase(const TempFolder& dir, Model m, const std::string& leaf) {
  const std::string path = dir / leaf;
  WriteStructureFile(m, path);
  TTaonFileRecord r = RecordOf(ReadBytes(path));
  std::memcpy(r.Fill, "abc", 3);
  for (auto& p : r.Present)
    if (p) {
      p = 2;
      break;
    }
  WriteBytes(path, BytesOf(r));
  return path;
}

struct RunCase {
  const char* what;
  Model structure;
  std::vector<std::string> options;  // of both runs
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.what;
}

class FrameOfARun : public ::testing::TestWithParam<RunCase> {};

TEST_P(FrameOfARun, IsTheRunsOutputAndTheRunGoesOnFromItAsOneRun) {
  TempFolder dir;
  const std::string base = WriteBase(dir, GetParam().structure, "base.gwo");
  const std::vector<std::string>& options = GetParam().options;
  ASSERT_EQ(RunTool(dir, Joined({"run", base, "--steps", "40", "--every", "7", "--trajectory",
                                 dir / "t.xyz", "--out", dir / "40.gwo"},
                                options))
                .status,
            0);
  const std::string whole = ReadBytes(dir / "40.gwo");
  for (const std::string chosen : {"--step", "--last"}) {
    std::vector<std::string> args{"frame", dir / "t.xyz", chosen};
    if (chosen == "--step") args.push_back("40");
    const ToolResult r = RunTool(dir, Joined(args, {"--base", base, "--out", dir / "f.gwo"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(ReadBytes(dir / "f.gwo"), whole) << chosen;
  }
  const ToolResult r = RunTool(
      dir, {"frame", dir / "t.xyz", "--step", "21", "--base", base, "--out", dir / "21.gwo"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(RunTool(dir, Joined({"run", dir / "21.gwo", "--steps", "19", "--out", dir / "on.gwo"},
                                options))
                .status,
            0);
  EXPECT_EQ(ReadBytes(dir / "on.gwo"), whole);
}

INSTANTIATE_TEST_SUITE_P(Runs, FrameOfARun,
                         ::testing::Values(RunCase{"48 taons cooled", SoakLattice(), {"--cool"}},
                                           // The frame's time step is the run's, not the base's.
                                           RunCase{"another time step and law",
                                                   ThreeTaons(),
                                                   {"--dt", "0.0123", "--formula", "PES",
                                                    "--no-blockade"}},
                                           RunCase{"E-Gravons split among threads",
                                                   Lattice(2, 3, 1, 0.02L),
                                                   {"--formula", "E", "--threads", "3"}}));

// Two pairs of equal taons meet head-on and the pair rule takes away 1 and 2, then 5 and 6.
Model MeetingPairs() {
  Model m = StructureOf(0.01L, {{1, 1, 1.5L, -0.5L, 0, 0, 3},
                                {2, 1, 1.5L, 0.5L, 0, 0, -3},
                                {5, 2, 1.1L, 0, 2, -1, 0, 0, 3},
                                {6, 2, 1.1L, 0, 2, 1, 0, 0, -3}});
  m.PairRemoval = true;
  m.PairRemovalDistance = 0.3L;
  return m;
}

// A frame holds the taons that are there: a removed one is absent from the structure, with the
// values of the base, since the frame does not say where it went.
TEST(Frame, ATaonThePairRuleRemovedIsAbsentWithTheBasesValues) {
  TempFolder dir;
  const std::string base = WriteBase(dir, MeetingPairs(), "pairs.gwo");
  ASSERT_EQ(RunTool(dir, {"run", base, "--steps", "60", "--every", "5", "--trajectory",
                          dir / "t.xyz", "--out", dir / "60.gwo"})
                .status,
            0);
  const ToolResult r =
      RunTool(dir, {"frame", dir / "t.xyz", "--last", "--base", base, "--out", dir / "f.gwo"});
  ASSERT_EQ(r.status, 0) << r.err;
  TTaonFileRecord want = RecordOf(ReadBytes(dir / "60.gwo"));
  const TTaonFileRecord start = RecordOf(ReadBytes(base));
  for (const int i : {1, 2, 5, 6}) {
    EXPECT_EQ(want.Present[i - 1], 0) << i;
    for (auto column : {&TTaonFileRecord::X, &TTaonFileRecord::Y, &TTaonFileRecord::Z,
                        &TTaonFileRecord::V, &TTaonFileRecord::U, &TTaonFileRecord::W})
      std::memcpy((want.*column)[i - 1], (start.*column)[i - 1], ExtendedBytes);
  }
  EXPECT_EQ(ReadBytes(dir / "f.gwo"), BytesOf(want));
}

// The run saved over its own file, as run --out FILE and the window's Save do: the file holds the
// last state, whose pair rule has taken taons away that earlier frames still have. Those frames
// were refused as not of the structure that was run.
TEST(Frame, OfABaseTheRunSavedOverGoesOnAsTheOneRun) {
  TempFolder dir;
  const std::string base = WriteBase(dir, MeetingPairs(), "pairs.gwo");
  ASSERT_EQ(RunTool(dir, {"run", base, "--steps", "60", "--every", "5", "--trajectory",
                          dir / "t.xyz", "--out", base})
                .status,
            0);
  const std::string last = ReadBytes(base);
  for (const int step : {0, 5, 10, 15, 20, 40}) {
    const std::string out = dir / ("f" + std::to_string(step) + ".gwo");
    const ToolResult r = RunTool(dir, {"frame", dir / "t.xyz", "--step", std::to_string(step),
                                       "--base", base, "--out", out});
    ASSERT_EQ(r.status, 0) << step << ": " << r.err;
    ASSERT_EQ(
        RunTool(dir, {"run", out, "--steps", std::to_string(60 - step), "--out", dir / "on.gwo"})
            .status,
        0);
    EXPECT_EQ(ReadBytes(dir / "on.gwo"), last) << step;
  }
}

class FrameRefusals : public ::testing::Test {
 protected:
  FrameRefusals() {
    Model m = ThreeTaons();
    m.PairRemoval = false;
    WriteStructureFile(m, base);
    trajectory = dir / "t.xyz";
    const ToolResult r = RunTool(dir, {"run", base, "--steps", "14", "--every", "7", "--trajectory",
                                       trajectory, "--out", dir / "14.gwo"});
    EXPECT_EQ(r.status, 0) << r.err;
  }
  ToolResult Frame(const std::vector<std::string>& words, const std::string& of = "") {
    return RunTool(dir, Joined({"frame", of.empty() ? trajectory : of}, words));
  }
  TempFolder dir;
  const std::string base = dir / "three.gwo";
  std::string trajectory;
  const std::string out = dir / "f.gwo";
};

struct Refusal {
  const char* what;
  std::vector<std::string> words;  // after the trajectory
  std::string said;
};

TEST_F(FrameRefusals, SayWhyAndWriteNothing) {
  Model four = ThreeTaons();
  four.PairRemoval = false;
  PlaceTaon(four, 4, 1, 1, 1);
  WriteStructureFile(four, dir / "four.gwo");
  Model two = ThreeTaons();
  two.PairRemoval = false;
  SetPresent(two, 2, false);
  WriteStructureFile(two, dir / "two.gwo");
  const std::vector<Refusal> cases = {
      {"a step not recorded",
       {"--step", "8", "--base", base, "--out", out},
       "orvendel-sim: step 8 is not in the trajectory: \"" + trajectory +
           "\" holds 3 frames, of steps 0 to 14\n"},
      {"a base with a taon more",
       {"--step", "7", "--base", dir / "four.gwo", "--out", out},
       "orvendel-sim: taon 4 of \"" + (dir / "four.gwo") +
           "\" is not in the frame of step 7, and the structure's pair rule is off: that is not "
           "the structure that was run\n"},
      {"a base without a taon of the frame",
       {"--last", "--base", dir / "two.gwo", "--out", out},
       "orvendel-sim: taon 2 is in the frame of step 14 but absent from \"" + (dir / "two.gwo") +
           "\", and the structure's pair rule is off: that is not the structure that was run\n"},
      {"the output over the trajectory",
       {"--last", "--base", base, "--out", trajectory},
       "orvendel-sim: the trajectory '" + trajectory + "' and --out '" + trajectory +
           "' are one file\n"},
      {"both choices", {"--last", "--step", "7", "--base", base, "--out", out}, "give one of them"},
      {"no choice", {"--base", base, "--out", out}, "frame needs --step K or --last"},
      {"no base", {"--last", "--out", out}, "frame needs --base FILE.gwo"},
      {"a negative step", {"--step", "-7", "--base", base, "--out", out}, "'-7' is not a whole"},
  };
  const std::string recorded = ReadBytes(trajectory);
  for (const Refusal& c : cases) {
    const ToolResult r = Frame(c.words);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
  }
  EXPECT_EQ(ReadBytes(trajectory), recorded);
}

// Any file of 3912 bytes reads as a structure: the trajectory's text gave the pair rule on, with
// a distance made of its letters, and the frame was written as if all were well. A step not in the
// file, or a last frame cut off, was said instead, and the usage was every verb's; a recording
// shorter than a structure was "Read beyond end of file".
TEST_F(FrameRefusals, TheTrajectoryAsItsOwnBase) {
  const std::string recorded = ReadBytes(trajectory);
  const std::string link = dir / "base.gwo";
  std::filesystem::create_symlink(trajectory, link);
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> choice;
  } cases[] = {
      {"a recording shorter than a structure", recorded, {"--last"}},
      {"the last frame", recorded + recorded + recorded, {"--last"}},
      {"a step not there", recorded + recorded + recorded, {"--step", "99"}},
      {"a cut last frame", recorded + recorded.substr(0, recorded.size() / 2), {"--last"}},
  };
  for (const auto& c : cases) {
    WriteBytes(trajectory, c.bytes);
    std::vector<std::string> words = c.choice;
    for (const std::string& w : {std::string("--base"), link, std::string("--out"), out})
      words.push_back(w);
    const ToolResult r = Frame(words);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.err.find("orvendel-sim: the trajectory '" + trajectory + "' and --base '" + link +
                         "' are one file: --base is the structure file that was run\n"),
              0)
        << c.what << ": " << r.err;
    EXPECT_NE(r.err.find("usage: orvendel-sim frame "), std::string::npos) << c.what;
    EXPECT_EQ(r.err.find("orvendel-sim show"), std::string::npos) << c.what << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
  }
}

// A second recording from the start, joined after the first, ends on a lower step than the file
// holds: the steps named are those there, not the first frame's to the last's.
TEST_F(FrameRefusals, AStepNotInJoinedRecordingsNamesTheStepsThere) {
  const std::string second = dir / "second.xyz";
  ASSERT_EQ(
      RunTool(dir, {"run", base, "--steps", "7", "--every", "7", "--trajectory", second}).status,
      0);
  WriteBytes(trajectory, ReadBytes(trajectory) + ReadBytes(second));
  const ToolResult r = Frame({"--step", "20", "--base", base, "--out", out});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("\" holds 5 frames, of steps 0 to 14\n"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(FrameRefusals, FilesThatAreNoTrajectoryOfOurs) {
  // Another file than --base, which as the trajectory too is refused before any reading.
  const std::string structure = dir / "copy.gwo";
  WriteBytes(structure, ReadBytes(base));
  const struct {
    const char* what;
    std::string file;
    std::string said;
  } cases[] = {
      {"a structure file", structure, "line 1: '"},
      {"a missing file", dir / "none.xyz", "Cannot open file \"" + (dir / "none.xyz") + "\""},
      {"a folder", dir.path(), "Cannot open file"},
  };
  for (const auto& c : cases) {
    const ToolResult r = Frame({"--step", "0", "--base", base, "--out", out}, c.file);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
  }
}

// Frames not chosen are not read into reals, but a fault in one is as much a refusal as ever: the
// file is not what Orvendel wrote, whichever frame is asked for.
TEST_F(FrameRefusals, AFaultInAFrameNotChosenRefusesTheFile) {
  const std::string recorded = ReadBytes(trajectory);
  // The first taon's X in the frame of step 7, on line 8.
  const std::size_t at = recorded.find("\nX ", recorded.find("step=7 ")) + 3;
  const std::size_t x = recorded.find(' ', at) - at;
  const struct {
    const char* what;
    std::string value;
    std::string said;
  } cases[] = {
      {"a real beyond the range", "1e5000", "line 8: 'X 1e5000 "},
      {"a real of two points", "1.2.3", "line 8: 'X 1.2.3 "},
      {"a hexadecimal real", "0x1p3", "line 8: 'X 0x1p3 "},
  };
  for (const auto& c : cases) {
    WriteBytes(trajectory, std::string(recorded).replace(at, x, c.value));
    for (const std::vector<std::string>& choice :
         {std::vector<std::string>{"--step", "0"}, {"--step", "14"}, {"--last"}}) {
      const ToolResult r = Frame(Joined(choice, {"--base", base, "--out", out}));
      EXPECT_EQ(r.status, 2) << c.what << ' ' << choice[0];
      EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << ": " << r.err;
      EXPECT_NE(r.err.find("is not a taon's line"), std::string::npos) << c.what << ": " << r.err;
      EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
    }
  }
}

// SIGKILL part-way through a frame: the whole frames before it still serve, the cut one not.
TEST_F(FrameRefusals, ACutLastFrameIsNoFrameButTheOnesBeforeItServe) {
  const std::string recorded = ReadBytes(trajectory);
  WriteBytes(trajectory, recorded.substr(0, recorded.size() - 30));
  ToolResult r = Frame({"--last", "--base", base, "--out", out});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("ends inside the frame that begins on line 11"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(out));
  r = Frame({"--step", "7", "--base", base, "--out", out});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("note: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("step 7 is of a whole frame before it"), std::string::npos) << r.err;
  ASSERT_EQ(RunTool(dir, {"run", out, "--steps", "7", "--out", dir / "on.gwo"}).status, 0);
  EXPECT_EQ(ReadBytes(dir / "on.gwo"), ReadBytes(dir / "14.gwo"));
}

// A run killed mid-frame and a second recording, from its last whole state, joined after it into
// one file (cat): the cut frame is passed over with a note, the frames around it serve.
TEST_F(FrameRefusals, ACutFrameBeforeAJoinedRecordingIsPassedOverWithANote) {
  const std::string second = dir / "second.xyz";
  ASSERT_EQ(RunTool(dir, {"run", dir / "14.gwo", "--steps", "5", "--every", "5", "--trajectory",
                          second, "--out", dir / "19.gwo"})
                .status,
            0);
  const std::string recorded = ReadBytes(trajectory);
  WriteBytes(trajectory, recorded.substr(0, recorded.size() - 30) + ReadBytes(second));
  const std::string note =
      "orvendel-sim: note: \"" + trajectory +
      "\" line 11: the frame that begins there is cut off (a killed run, a full disk), and "
      "another recording goes on from line 15; the cut frame is passed over\n";
  ToolResult r = Frame({"--last", "--base", base, "--out", out});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, note);
  EXPECT_EQ(ReadBytes(out), ReadBytes(dir / "19.gwo"));
  r = Frame({"--step", "7", "--base", base, "--out", out});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, note);
  ASSERT_EQ(RunTool(dir, {"run", out, "--steps", "7", "--out", dir / "on.gwo"}).status, 0);
  EXPECT_EQ(ReadBytes(dir / "on.gwo"), ReadBytes(dir / "14.gwo"));
  std::filesystem::remove(out);
  r = Frame({"--step", "14", "--base", base, "--out", out});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, note + "orvendel-sim: step 14 is not in the trajectory: \"" + trajectory +
                       "\" holds 4 frames, of steps 0 to 7\n");
  EXPECT_FALSE(std::filesystem::exists(out));
}

// A trajectory recorded before the values were exact: a structure near the state, said so.
TEST_F(FrameRefusals, FramesOfDoublesGiveAStructureAndSaySoOnlyNear) {
  std::string recorded = ReadBytes(trajectory);
  for (std::size_t at; (at = recorded.find(" exact=T")) != std::string::npos;)
    recorded.erase(at, 8);
  WriteBytes(trajectory, recorded);
  const ToolResult r = Frame({"--last", "--base", base, "--out", out});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("was recorded with doubles"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::exists(out));
}

}  // namespace
