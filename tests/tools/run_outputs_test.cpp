// orvendel-sim run refuses outputs that are one file, or that would write over the structure it
// runs, before it writes anything.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/structure_file.h"
#include "run_tool.h"
#include "structures.h"
#include "temp_folder.h"

namespace {

// Each test gets a fresh folder with a runnable structure, a file whose bytes must stay "kept",
// and links that give one file or folder a second name. The refusal test compares the folder with
// this starting state, so an entry added here must also go into the set of names it expects.
class RunOutputs : public ::testing::Test {
 protected:
  RunOutputs() {
    Model m = ThreeTaons();
    WriteStructureFile(m, in);
    std::filesystem::create_directory(dir / "sub");
    WriteBytes(dir / "t.xyz", "kept");
    std::filesystem::create_symlink(dir / "t.xyz", dir / "link.xyz");
    std::filesystem::create_directory(dir / "sub/deep");
    std::filesystem::create_symlink("sub/deep", dir / "s");  // s/.. is sub, not dir
    std::filesystem::create_directory(dir / "d");
    // Makes d/x.out and e/x.out one file although neither exists yet, so the two can be matched
    // only by resolving their folders.
    std::filesystem::create_symlink("d", dir / "e");
    // The target is relative to the link's own folder, so opening dl for writing would create
    // new.csv beside it.
    std::filesystem::create_symlink("new.csv", dir / "dl");  // dangling
  }
  // The test's options follow one fixed step, which keeps accepted runs short. RunTool leaves the
  // files stdout and stderr in dir, which is why a report to dir/stdout collides with the listing.
  ToolResult Run(const std::vector<std::string>& extra) {
    std::vector<std::string> args{"run", in, "--steps", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunTool(dir, args);
  }
  // Declared before in, whose initializer uses it; members are initialized in this order, and the
  // constructor's body then finds both ready.
  TempFolder dir;
  const std::string in = dir / "in.gwo";
};

// Each case pairs the options with the start of the message they must give. Paths are repeated in
// the message as they were typed, so "./in.gwo" and "sub/../same.txt" stay unresolved there.
TEST_F(RunOutputs, TwoNamesForOneFileAreRefusedBeforeTheRun) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--report", in}, "--report '" + in + "' is the structure file it runs"},
      {{"--trajectory", dir / "./in.gwo"},
       "--trajectory '" + (dir / "./in.gwo") + "' is the structure file it runs"},
      {{"--out", dir / "x.gwo", "--report", dir / "x.gwo"},
       "--out '" + (dir / "x.gwo") + "' and --report '" + (dir / "x.gwo") + "' are one file"},
      {{"--report", dir / "same.txt", "--trajectory", dir / "sub/../same.txt"},
       "--report '" + (dir / "same.txt") + "' and --trajectory '" + (dir / "sub/../same.txt") +
           "' are one file"},
      {{"--report", dir / "t.xyz", "--trajectory", dir / "link.xyz"},
       "--report '" + (dir / "t.xyz") + "' and --trajectory '" + (dir / "link.xyz") +
           "' are one file"},
      {{"--report", dir / "f", "--frames", dir / "f"},
       "--report '" + (dir / "f") + "' and --frames '" + (dir / "f") + "' are one file"},
      {{"--report", dir / "stdout"},
       "--report '" + (dir / "stdout") + "' and the listing on standard output are one file"},
      // Files not yet there, reached through a folder's link and a dangling link.
      {{"--report", dir / "d/x.out", "--trajectory", dir / "e/x.out"},
       "--report '" + (dir / "d/x.out") + "' and --trajectory '" + (dir / "e/x.out") +
           "' are one file"},
      {{"--report", dir / "dl", "--trajectory", dir / "new.csv"},
       "--report '" + (dir / "dl") + "' and --trajectory '" + (dir / "new.csv") + "' are one file"},
      {{"--frames", dir / "sub", "--trajectory", dir / "sub/frame-000001.png"},
       "--trajectory '" + (dir / "sub/frame-000001.png") + "' is one of --frames '" +
           (dir / "sub") + "''s pictures"},
  };
  // Taken before the first run, so every case is held against the bytes the fixture wrote.
  const std::string structure = ReadBytes(in);
  for (const auto& [extra, why] : cases) {
    const ToolResult r = Run(extra);
    EXPECT_EQ(r.status, 2) << why;
    // rfind from position 0 can match only at the start, so this is a prefix check that leaves the
    // rest of the message free.
    EXPECT_EQ(r.err.rfind("orvendel-sim: " + why, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("usage: "), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(in), structure) << why;
    EXPECT_EQ(ReadBytes(dir / "t.xyz"), "kept") << why;
    // The set is exact: an x.gwo, same.txt, new.csv or f created before the refusal would be one
    // name too many.
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"in.gwo", "sub", "t.xyz", "link.xyz", "s", "d",
                                                    "e", "dl", "stdout", "stderr"}))
        << why;
  }
}

TEST_F(RunOutputs, OutMayBeTheInputAndADeviceMayTakeSeveral) {
  const std::vector<std::string> cases[] = {
      {"--out", in},
      {"--out", dir / "./in.gwo", "--save-every", "1"},
      {"--report", "/dev/null", "--trajectory", "/dev/null"},
      {"--report", dir / "s/../r.csv", "--trajectory", dir / "r.csv"},  // sub/r.csv and r.csv
      // A new film's folder takes the other outputs too.
      {"--frames", dir / "film", "--report", dir / "film/energy.csv", "--trajectory",
       dir / "film/t.xyz", "--out", dir / "film/end.gwo"},
  };
  // The first two cases write their result over the input, so the structure as it was before any
  // step is set aside here.
  std::filesystem::copy_file(in, dir / "start.gwo");
  for (const auto& extra : cases) {
    const ToolResult r = Run(extra);
    EXPECT_EQ(r.status, 0) << extra[1] << ": " << r.err;
  }
  // Both sub/r.csv and r.csv must exist: s/.. goes through the link to sub, while cancelling
  // "s/.." as text would have made the two names one.
  for (const char* made : {"film/energy.csv", "film/t.xyz", "film/end.gwo", "sub/r.csv", "r.csv"})
    EXPECT_TRUE(std::filesystem::exists(dir / made)) << made;
  // Two runs of one step, each continuing from the saved result of the one before, must equal one
  // run of two steps. The later cases read the input but write elsewhere, so they add no step to
  // it.
  ASSERT_EQ(
      RunTool(dir, {"run", dir / "start.gwo", "--steps", "2", "--out", dir / "two.gwo"}).status, 0);
  EXPECT_EQ(ReadBytes(in), ReadBytes(dir / "two.gwo")) << "continued in place twice";
}

}  // namespace

// "--out -" wrote a structure file named "-" where a user looks for standard output, which is
// the listing's. Said, and nothing written; "./-" is that file.
TEST_F(RunOutputs, ADashIsNoOutputNamedDash) {
  // The tool inherits the working directory, so a file wrongly named "-" would land in the test's
  // folder. The old directory is put back before the results are checked.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"run", in, "--steps", "1", "--out", "-"},
       "--out: '-' would be a file named -, not standard output; give ./- for that file"},
      {{"run", in, "--steps", "1", "--report=-"}, "--report: '-' would be a file named -"},
      {{"run", in, "--steps", "1", "--trajectory", "-"},
       "--trajectory: '-' would be a file named -"},
      {{"run", in, "--steps", "1", "--frames", "-"},
       "--frames: '-' would be a folder named -, not standard output; give ./- for that folder"},
      {{"set", in, "1.A=2", "--out", "-"}, "--out: '-' would be a file named -"},
  };
  std::vector<ToolResult> results;
  for (const auto& c : cases) results.push_back(RunTool(dir, c.first));
  // Looked up before the next run, which creates that very file through "./-".
  const bool written = std::filesystem::exists("-");
  const ToolResult named = RunTool(dir, {"set", in, "1.A=2", "--out", "./-"});
  std::filesystem::current_path(cwd);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(results[k].status, 2) << cases[k].second;
    EXPECT_EQ(results[k].out, "");
    EXPECT_EQ(results[k].err.rfind("orvendel-sim: " + cases[k].second, 0), 0u) << results[k].err;
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(named.status, 0) << named.err;
  // Shows that "./-" was taken as a file name, and that the file holds the changed value for taon
  // 1.
  EXPECT_EQ(LoadStructure(dir / "-").DaoA[1], 2);
}
