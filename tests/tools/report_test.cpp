// orvendel-sim run --report and --until-settled, run as a user runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "model/structure_file.h"
#include "run_tool.h"
#include "simulation/diagnostics.h"
#include "structures.h"

namespace {

// Two equal taons apart at rest: they fall together, then swing, and with Cool come to rest.
Model Pair() {
  return StructureOf(0.01L, {{1, 5, 1.5L, 0, 0, 0}, {2, 5, 1.5L, 2.7L, 0.1L, 0}});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Report : public ::testing::Test {
 protected:
  Report() {
    Model s = Pair();
    WriteStructureFile(s, dir / "pair.gwo");
  }
  TempFolder dir;
};

TEST_F(Report, ARowEveryKStepsAndTheLastIsTheStateWrittenOut) {
  const ToolResult r = RunTool(dir, {"run", dir / "pair.gwo", "--steps", "25", "--report",
                                     dir / "r.csv", "--every", "10", "--out", dir / "out.gwo"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = Lines(ReadBytes(dir / "r.csv"));
  ASSERT_EQ(lines.size(), 5u);  // header, steps 0, 10, 20 and the last, 25
  EXPECT_EQ(lines[0], DiagnosticsCsvHeader());
  EXPECT_EQ(lines[1].substr(0, 2), "0,");
  EXPECT_EQ(lines[3].substr(0, 3), "20,");
  Model last = LoadStructure(dir / "out.gwo");
  last.Time = 25;
  EXPECT_EQ(lines[4], DiagnosticsCsvRow(Diagnose(last, Formula::PE)));
}

// The shape's columns, last in the row: the pair's distance and half of it, from the centre.
// A lone taon has no pair near it.
TEST_F(Report, TheLastColumnsAreTheClosestPairAndTheRadiusOfGyration) {
  Model apart = StructureOf(0.01L, {{1, 5, 1.5L, 0, 0, 0}, {2, 5, 1.5L, 3, 4, 0}});
  WriteStructureFile(apart, dir / "apart.gwo");
  Model lone = StructureOf(0.01L, {{9, 5, 1.5L, 1, 2, 3}});
  WriteStructureFile(lone, dir / "lone.gwo");
  const struct {
    const char* file;
    const char* ending;
  } cases[] = {{"apart.gwo", ",5,2.5"}, {"lone.gwo", ",inf,0"}};
  for (const auto& c : cases) {
    const ToolResult r =
        RunTool(dir, {"run", dir / c.file, "--steps", "1", "--report", dir / "r.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(ReadBytes(dir / "r.csv"));
    ASSERT_EQ(lines.size(), 3u) << c.file;
    EXPECT_EQ(lines[0].substr(lines[0].rfind(",min_distance")), ",min_distance,radius_of_gyration");
    const std::string ending = c.ending;
    EXPECT_EQ(lines[1].substr(lines[1].size() - ending.size()), ending) << lines[1];
  }
}

// A row at every step and the settled check hand their accelerations to the next step: the run
// they watch is the one without them, bit for bit.
TEST_F(Report, WatchingARunChangesNoBitOfIt) {
  for (const char* law : {"PE", "E"}) {
    const std::vector<std::string> run = {"run",    dir / "pair.gwo", "--steps", "60",
                                          "--cool", "--formula",      law,       "--out"};
    std::vector<std::string> plain = run, watched = run;
    plain.push_back(dir / "plain.gwo");
    watched.insert(watched.end(), {dir / "watched.gwo", "--report", dir / "r.csv", "--every", "1",
                                   "--until-settled", "1e-30"});
    ASSERT_EQ(RunTool(dir, plain).status, 0) << law;
    EXPECT_EQ(RunTool(dir, watched).status, 3) << law;  // not settled
    EXPECT_EQ(ReadBytes(dir / "watched.gwo"), ReadBytes(dir / "plain.gwo")) << law;
  }
}

TEST_F(Report, UntilSettledStopsAtTheFirstStillStepOrSaysItDidNot) {
  const ToolResult settled = RunTool(dir, {"run", dir / "pair.gwo", "--steps", "100000", "--cool",
                                           "--until-settled", "0.001", "--out", dir / "still.gwo"});
  ASSERT_EQ(settled.status, 0) << settled.err;
  const std::string said = "settled at step ";
  const auto at = settled.err.find(said);
  ASSERT_NE(at, std::string::npos) << settled.err;
  const int step = std::stoi(settled.err.substr(at + said.size()));
  EXPECT_GT(step, 10);
  EXPECT_LT(step, 100000);
  const Model still = LoadStructure(dir / "still.gwo");
  EXPECT_TRUE(IsSettled(UnrestOf(still, Formula::PE, true), 0.001L));
  // One step less is not yet still.
  const ToolResult before =
      RunTool(dir, {"run", dir / "pair.gwo", "--steps", std::to_string(step - 1), "--cool", "--out",
                    dir / "before.gwo"});
  ASSERT_EQ(before.status, 0);
  EXPECT_FALSE(IsSettled(UnrestOf(LoadStructure(dir / "before.gwo"), Formula::PE, true), 0.001L));

  const ToolResult not_yet =
      RunTool(dir, {"run", dir / "pair.gwo", "--steps", "5", "--until-settled", "0.001"});
  EXPECT_EQ(not_yet.status, 3);
  EXPECT_NE(not_yet.err.find("did not settle within 5 steps"), std::string::npos) << not_yet.err;
  // It said "within 1 steps".
  const ToolResult one =
      RunTool(dir, {"run", dir / "pair.gwo", "--steps", "1", "--until-settled", "0.001"});
  EXPECT_EQ(one.status, 3);
  EXPECT_EQ(one.err, "did not settle within 1 step\n");
}

// With Blockade, taons 45 and 46 are held 2 apart and pull on each other for ever; taon 1 falls
// towards them, swings through the bottom of its well (where nothing pulls it) and, cooled, comes
// to rest: only then is the run settled.
TEST_F(Report, SettledMeansAtRestAlongTheAxesThatMove) {
  Model anchored = StructureOf(0.05L, {{1, 1, 1.5L, 0, 3, 0}});
  PlaceTaon(anchored, 45, -1, 0, 0, 1, 1.5L);
  PlaceTaon(anchored, 46, 1, 0, 0, 1, 1.5L);
  WriteStructureFile(anchored, dir / "anchored.gwo");
  const ToolResult r = RunTool(dir, {"run", dir / "anchored.gwo", "--steps", "100000", "--cool",
                                     "--until-settled", "0.001", "--out", dir / "still.gwo"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Model still = LoadStructure(dir / "still.gwo");
  EXPECT_LT(std::abs(still.DaoU[1]), 0.001L) << "at rest, not swinging through";
  EXPECT_LT(LargestAcceleration(still, Formula::PE, true), 0.001L);
  EXPECT_GT(LargestAcceleration(still, Formula::PE, false), 0.01L) << "the held taons still pull";
  EXPECT_NEAR(static_cast<double>(still.DaoY[1]), std::sqrt(std::exp(2.0) - 1), 1e-2)
      << "at the bottom of the well, e from both";
}

TEST_F(Report, AFullDiskLeavesOnlyWholeRows) {
  const rlim_t room = 3000;
  const ToolResult r = RunTool(
      dir, {"run", dir / "pair.gwo", "--steps", "100", "--report", dir / "r.csv"}, {}, room);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Cannot write file \"" + (dir / "r.csv") + "\": File too large"),
            std::string::npos)
      << r.err;
  const std::string csv = ReadBytes(dir / "r.csv");
  ASSERT_FALSE(csv.empty());
  EXPECT_EQ(csv.back(), '\n');
  const auto lines = Lines(csv);
  EXPECT_GT(lines.size(), 2u);
  const std::string header = DiagnosticsCsvHeader();
  const auto columns = std::count(header.begin(), header.end(), ',');
  for (const std::string& line : lines)
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), columns);
}

TEST_F(Report, BadValuesAreUsageErrors) {
  for (const std::vector<std::string>& extra : {std::vector<std::string>{"--every", "0"},
                                                {"--every", "x"},
                                                {"--until-settled", "-1"},
                                                {"--until-settled", "abc"},
                                                {"--report"}}) {
    std::vector<std::string> args{"run", dir / "pair.gwo", "--steps", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(RunTool(dir, args).status, 2) << extra[0];
  }
}

}  // namespace
