// What orvendel-sim writes for other programs: trajectories, pictures and films.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QString>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "image/picture_files.h"
#include "model/structure_file.h"
#include "model/xyz_file.h"
#include "run_tool.h"
#include "simulation/run_step.h"
#include "structures.h"
#include "temp_folder.h"
#include "view/shown_view.h"
#include "view/taons_view.h"

namespace {

std::string WriteThree(const TempFolder& dir) {
  const std::string path = dir / "three.gwo";
  Model m = ThreeTaons();
  WriteStructureFile(m, path);
  return path;
}

// The frames of an extended XYZ text, each checked whole: its count line, its comment and
// that many taon lines of ten words. -1 when any is cut short.
int WholeFrames(const std::string& text) {
  std::istringstream in(text);
  int frames = 0;
  for (std::string count; std::getline(in, count);) {
    std::string line;
    if (!std::getline(in, line) || line.rfind("Properties=", 0) != 0) return -1;
    for (int k = std::stoi(count); k > 0; --k) {
      if (!std::getline(in, line) || in.eof()) return -1;
      std::istringstream words(line);
      int n = 0;
      for (std::string w; words >> w;) ++n;
      if (n != 10) return -1;
    }
    ++frames;
  }
  return text.empty() || text.back() == '\n' ? frames : -1;
}

TEST(RunExports, FramesAreNumberedPicturesOfTheStartAndEveryKthStep) {
  TempFolder dir;
  const std::string file = WriteThree(dir);
  const ToolResult r = RunTool(dir, {"run", file, "--steps", "7", "--frames", dir / "film/a",
                                     "--every", "3", "--size", "320x200", "--numbers"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir / "film/a"))
    names.insert(e.path().filename().string());
  EXPECT_EQ(names,
            (std::set<std::string>{"frame-000000.png", "frame-000001.png", "frame-000002.png"}));
  // A PNG's header, and its size in the IHDR chunk.
  const std::string png = ReadBytes(dir / "film/a/frame-000002.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xc8", 8));
}

// The film's folder a link to one not made yet: followed, as a link at a file is. The run said
// "Cannot create folder "film": File exists" of the link.
TEST(RunExports, AFilmFolderLinkedToAMissingOneIsFollowed) {
  TempFolder dir;
  const std::string file = WriteThree(dir);
  std::filesystem::create_symlink("films/today", dir / "film");
  std::filesystem::create_directory(dir / "films");
  const ToolResult r = RunTool(dir, {"run", file, "--steps", "1", "--frames", dir / "film"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "films/today/frame-000001.png"));

  std::filesystem::create_symlink("gone/deeper", dir / "lost");
  const ToolResult lost = RunTool(dir, {"run", file, "--steps", "1", "--frames", dir / "lost"});
  EXPECT_EQ(lost.status, 1);
  EXPECT_EQ(lost.err, "orvendel-sim: Cannot create folder \"" + dir.path() +
                          "/gone/deeper\", which \"" + (dir / "lost") +
                          "\" links to: No such file or directory\n");
}

// The steps of a trajectory's frames, from their comment lines.
std::vector<int> FrameSteps(const std::string& text) {
  std::vector<int> steps;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (const auto at = line.find(" step="); line.rfind("Properties=", 0) == 0 && at != line.npos)
      steps.push_back(std::stoi(line.substr(at + 6)));
  return steps;
}

// As --report ends with the last row: the state written out is the last frame, whether or not
// the run ended on the interval, and never twice.
TEST(RunExports, TheTrajectoryEndsWithTheLastStateOnce) {
  const std::pair<const char*, std::vector<int>> cases[] = {{"7", {0, 3, 6, 7}}, {"6", {0, 3, 6}}};
  for (const auto& [steps, frames] : cases) {
    SCOPED_TRACE(steps);
    TempFolder dir;
    const std::string file = WriteThree(dir), xyz = dir / "t.xyz";
    const ToolResult r = RunTool(dir, {"run", file, "--steps", steps, "--every", "3",
                                       "--trajectory", xyz, "--out", dir / "out.gwo"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = ReadBytes(xyz);
    EXPECT_EQ(FrameSteps(text), frames);
    Model last = LoadStructure(dir / "out.gwo");
    last.Time = frames.back();
    const std::string tail = text.substr(text.rfind("3\nProperties="));
    EXPECT_EQ(tail.substr(tail.find('\n', 2) + 1),
              XyzFrame(last, {}).substr(XyzFrame(last, {}).find('\n', 2) + 1));
  }
}

// Taon 8 runs into taon 7 and the pair rule removes both at step 39. In the frame of step 45
// taon 6's red spokes to them end at their points of step 38, as in the window, though no frame
// showed that step, and not in the picture's corner.
TEST(RunExports, AFrameEndsTheContourAtTheLastPointOfATaonThatVanishedBetweenFrames) {
  TempFolder dir;
  Model s =
      StructureOf(0.1L, {{6, 0, 1, 0, 0, -1.2L}, {7, 0, 1, -2, 0, 0}, {8, 0, 1, 2, 0, 0, -1}});
  s.PairRemoval = true;
  s.PairRemovalDistance = 0.15L;
  WriteStructureFile(s, dir / "meet.gwo");
  const ToolResult r = RunTool(dir, {"run", dir / "meet.gwo", "--steps", "45", "--no-blockade",
                                     "--frames", dir / "film", "--every", "45"});
  ASSERT_EQ(r.status, 0) << r.err;

  Model everyStep = LoadStructure(dir / "meet.gwo");
  const PictureSetup setup;
  PrepareView(everyStep, setup);
  RunControls controls;
  controls.Blockade = false;
  int count = 0;
  for (int k = 0; k < 45; ++k) {
    RunStep(everyStep, count, controls);
    ProjectTaons(everyStep);
  }
  ASSERT_FALSE(everyStep.DaoPresent[8]);
  const QImage expected = PicturePixels(everyStep, setup).convertToFormat(QImage::Format_RGB32);
  const QImage frame = QImage(QString::fromStdString(dir / "film/frame-000001.png"))
                           .convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(frame == expected);
}

TEST(RunExports, ATerminatedRunLeavesOnlyWholeFrames) {
  TempFolder dir;
  const std::string file = WriteThree(dir), xyz = dir / "t.xyz";
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string steps = "100000000";
    execl(ORVENDEL_SIM, ORVENDEL_SIM, "run", file.c_str(), "--steps", steps.c_str(), "--trajectory",
          xyz.c_str(), nullptr);
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  // Once it has written a good many frames, at whatever point of a frame it is.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::filesystem::exists(xyz) == false || std::filesystem::file_size(xyz) < 400000) {
    ASSERT_LT(std::chrono::steady_clock::now(), until);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // SIGTERM ends the run after its step, as Ctrl+C does.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM);
  EXPECT_GT(WholeFrames(ReadBytes(xyz)), 100);
}

// A shell's ulimit -f: the write past it fails as a full disk does, and ends the run with what
// it wrote whole, not with the tool killed in the middle of a frame.
TEST(RunExports, AFileSizeLimitLeavesOnlyWholeFramesAndSaysSo) {
  TempFolder dir;
  const std::string file = WriteThree(dir), xyz = dir / "t.xyz";
  const ToolResult r =
      RunTool(dir, {"run", file, "--steps", "1000", "--trajectory", xyz}, {}, rlim_t{20000});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Cannot write file \"" + xyz + "\": File too large"), std::string::npos)
      << r.err;
  EXPECT_GT(WholeFrames(ReadBytes(xyz)), 10);
}

TEST(RunExports, AFileThatCannotBeWrittenEndsTheRunWithStatusOne) {
  TempFolder dir;
  const std::string file = WriteThree(dir), taken = dir / "taken";
  WriteBytes(taken, "a file");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--trajectory", dir / "none/t.xyz"},
       "Cannot create file \"" + (dir / "none/t.xyz") + "\": No such file or directory"},
      {{"--trajectory", "/dev/full"}, "Cannot write file \"/dev/full\": No space left on device"},
      {{"--frames", taken}, "Cannot create folder \"" + taken + "\""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"run", file, "--steps", "3", "--out", dir / "out.gwo"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolResult r = RunTool(dir, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.gwo"));
  }
}

// The pictures are saved behind the run; one that fails still ends the film there: those
// before it are saved, none after it, and an earlier film's picture beyond it is left alone.
TEST(RunExports, APictureThatCannotBeSavedEndsTheFilmThere) {
  TempFolder dir;
  const std::string file = WriteThree(dir), film = dir / "film";
  std::filesystem::create_directories(film + "/frame-000005.png/in");
  WriteBytes(film + "/frame-000009.png", "an earlier film's");
  const ToolResult r =
      RunTool(dir, {"run", file, "--steps", "40", "--frames", film, "--out", dir / "out.gwo"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "orvendel-sim: Cannot create file \"" + film + "/frame-000005.png\": Is a directory\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.gwo"));
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(film))
    names.insert(e.path().filename().string());
  EXPECT_EQ(names,
            (std::set<std::string>{"frame-000000.png", "frame-000001.png", "frame-000002.png",
                                   "frame-000003.png", "frame-000004.png", "frame-000005.png",
                                   "frame-000009.png"}));
  EXPECT_EQ(ReadBytes(film + "/frame-000009.png"), "an earlier film's");
}

// Each output is checked before any is opened: one that cannot be written leaves the others as
// they were, not emptied or begun.
TEST(RunExports, AnOutputThatCannotBeWrittenLeavesTheOthersAlone) {
  TempFolder dir;
  const std::string file = WriteThree(dir);
  std::filesystem::create_directory(dir / "film");
  const std::string kept[] = {dir / "r.csv", dir / "t.xyz", dir / "film/frame-000000.png"};
  const struct {
    std::string option, refused;
  } cases[] = {
      {"--report", dir / "none/r.csv"},
      {"--trajectory", dir / "none/t.xyz"},
      {"--frames", file + "/film"},
  };
  for (const auto& c : cases) {
    for (const std::string& k : kept) WriteBytes(k, "kept");
    std::vector<std::string> args{"run",      file,          "--steps",      "1",
                                  "--report", dir / "r.csv", "--trajectory", dir / "t.xyz",
                                  "--frames", dir / "film"};
    *(std::find(args.begin(), args.end(), c.option) + 1) = c.refused;
    const ToolResult r = RunTool(dir, args);
    EXPECT_EQ(r.status, 1) << c.option;
    EXPECT_NE(r.err.find(c.refused), std::string::npos) << r.err;
    for (const std::string& k : kept) EXPECT_EQ(ReadBytes(k), "kept") << c.option << ": " << k;
  }
}

TEST(RunExports, BadUsagePrintsTheUsage) {
  TempFolder dir;
  const std::string file = WriteThree(dir);
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--trajectory", "t.xyz", "--every", "0"},
       "--every: '0' is not a whole number from 1 to 2147483647"},
      {{"--trajectory", "t.xyz", "--trajectory", "u.xyz"}, "--trajectory is given twice"},
      {{"--trajectory", "t.xyz", "--numbers"}, "the view options choose the view of --frames DIR"},
      {{"--frames", "f", "--size", "0x10"}, "--size: '0x10' is not WxH, each from 1 to 16384"},
      {{"--frames", "f", "--teta", "half"}, "--teta: 'half' is not a number"},
      {{"--frames"}, "--frames needs a value"},
      // Alone it changed nothing.
      {{"--every", "10"},
       "--every K chooses the steps of --report, --trajectory and --frames; none is given"},
  };
  for (const auto& [extra, why] : cases) {
    std::vector<std::string> args{"run", file, "--steps", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    const ToolResult r = RunTool(dir, args);
    EXPECT_EQ(r.status, 2) << extra.front();
    EXPECT_EQ(r.err.rfind("orvendel-sim: " + why, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("usage: "), std::string::npos) << r.err;
  }
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"three.gwo", "stdout", "stderr"}));
}

TEST(Picture, BadUsagePrintsTheUsageAndWritesNothing) {
  TempFolder dir;
  const std::string file = WriteThree(dir), out = dir / "p.png";
  const std::string jpg = dir / "p.jpg";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"picture", file}, "picture needs --out OUT.png or OUT.svg"},
      {{"picture", "--out", out}, "picture needs a structure file or --spiral"},
      {{"picture", file, "--spiral", "--out", out}, "picture --spiral takes no file"},
      {{"picture", file, "--out", jpg},
       "--out: '" + jpg + "' is not a name ending in .png or .svg"},
      // It said "'.png' is not a name ending in .png or .svg".
      {{"picture", file, "--out", ".png"},
       "--out: '.png' is an ending alone; give a name before it, as p.png\n"},
      {{"picture", file, "--out", ".SVG"},
       "--out: '.SVG' is an ending alone; give a name before it, as p.SVG\n"},
      {{"picture", file, "--out", out, "--size", "100"}, "--size: '100' is not WxH"},
      {{"picture", file, "--out", out, "--center", "99999999999,0"},
       "--center: '99999999999,0' is not two whole numbers X,Y, each from -2147483648 to "
       "2147483647\n"},
      {{"picture", file, "--out", out, "--scale", "big"}, "--scale: 'big' is not a number"},
      {{"picture", file, "--out", out, "--numbers", "--numbers"}, "--numbers is given twice"},
  };
  for (const auto& [args, why] : cases) {
    const ToolResult r = RunTool(dir, args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_EQ(r.err.rfind("orvendel-sim: " + why, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("usage: "), std::string::npos) << r.err;
  }
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"three.gwo", "stdout", "stderr"}));
}

TEST(Picture, AStructureThatCannotBeReadIsStatusTwoAndAnOutputErrorStatusOne) {
  TempFolder dir;
  const std::string file = WriteThree(dir);
  ToolResult r = RunTool(dir, {"picture", dir / "none.gwo", "--out", dir / "p.png"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Cannot open file"), std::string::npos) << r.err;
  r = RunTool(dir, {"picture", file, "--out", dir / "none/p.svg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(dir / "none/p.svg"), std::string::npos) << r.err;
}

}  // namespace
