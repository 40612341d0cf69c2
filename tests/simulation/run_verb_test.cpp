// orvendel-sim run, run as a separate process.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../tools/run_tool.h"
#include "model/listing.h"
#include "model/record.h"
#include "model/structure_file.h"
#include "simulation/run_loop.h"
#include "simulation/run_step.h"
#include "structures.h"
#include "temp_folder.h"

namespace {

using Result = ToolResult;

// A lattice whose last eight taons show what the blockade does, with the pair rule on.
Model Sample() {
  Model m = Lattice(1.5L, 1, 1.5L, 0.01L);
  m.PairRemoval = true;
  m.PairRemovalDistance = 0.4L;
  return m;
}

// Builds the text that the tool must print to standard output, with '.' as the decimal separator,
// so the two can be compared as whole strings.
std::string Listing(const Model& m) {
  ListingGrid grid;
  FillListing(m, false, grid);
  return ListingAsText(grid, '.');
}

// Describes one run twice: as flags for the tool, and as controls and Dt for the steps taken in
// this process. A new case must keep the two in agreement.
struct RunCase {
  const char* name;
  std::vector<std::string> flags;
  RunControls controls;
  long double dt;
};

class RunVerb : public testing::TestWithParam<RunCase> {};

TEST_P(RunVerb, WritesAndListsWhatTheStepGivesInProcess) {
  const RunCase& c = GetParam();
  TempFolder dir;
  Model m = Sample();
  WriteStructureFile(m, dir / "in.gwo");
  std::vector<std::string> args{"run", dir / "in.gwo", "--steps", "300", "--out", dir / "out.gwo"};
  // The flags follow the options common to all cases; an empty list leaves the tool on its
  // defaults.
  args.insert(args.end(), c.flags.begin(), c.flags.end());
  const Result r = RunTool(dir, args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  // Set only after in.gwo has been written, so the tool can learn of a different Dt from its --dt
  // flag alone.
  m.Dt = c.dt;
  int count = 0;
  RunSteps(m, count, c.controls, 300);
  WriteStructureFile(m, dir / "expected.gwo");
  // The files are compared byte by byte, so a difference in the last bit of a stored value would
  // count.
  EXPECT_EQ(ReadBytes(dir / "out.gwo"), ReadBytes(dir / "expected.gwo"));
  EXPECT_EQ(r.out, Listing(m));
}

// The Defaults row expects the blockade on with no flag given. The rows with --threads carry no
// thread count in their controls, because the result must not depend on it. Formula names are
// taken in short or long form and in either case.
INSTANTIATE_TEST_SUITE_P(
    Flags, RunVerb,
    testing::Values(
        RunCase{"Defaults", {}, {Formula::PE, true, false}, 0.01L},
        RunCase{"NoBlockade", {"--no-blockade"}, {Formula::PE, false, false}, 0.01L},
        RunCase{"ECool", {"--formula", "E", "--cool"}, {Formula::E, true, true}, 0.01L},
        RunCase{"PESWithDt",
                {"--dt", "0.02", "--formula", "PES", "--no-blockade"},
                {Formula::PES, false, false},
                0.02L},
        RunCase{"ThreeThreads", {"--threads", "3"}, {Formula::PE, true, false}, 0.01L},
        RunCase{"WindowsNameOfE", {"--formula", "E-Gravons"}, {Formula::E, true, false}, 0.01L},
        RunCase{"LowerCaseNameOfPES",
                {"--formula", "pes-gravons", "--no-blockade"},
                {Formula::PES, false, false},
                0.01L},
        RunCase{"LowerCaseE", {"--formula", "e"}, {Formula::E, true, false}, 0.01L},
        RunCase{"PESOnSevenThreads",
                {"--formula", "PES", "--threads", "7", "--cool"},
                {Formula::PES, true, true},
                0.01L}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunVerbTool, BlockadeIsOnByDefault) {
  TempFolder dir;
  Model sample = Sample();
  WriteStructureFile(sample, dir / "in.gwo");
  RunTool(dir, {"run", dir / "in.gwo", "--steps", "5", "--out", dir / "frozen.gwo"});
  RunTool(dir, {"run", dir / "in.gwo", "--steps", "5", "--no-blockade", "--out", dir / "free.gwo"});
  Model frozen, free;
  ReadStructureFile(frozen, dir / "frozen.gwo");
  ReadStructureFile(free, dir / "free.gwo");
  ApplyRecord(frozen);
  ApplyRecord(free);
  const Model start = Sample();
  // Taon 46 is among the last four, which the blockade holds still. Equality also needs the value
  // to come through the file unchanged.
  EXPECT_EQ(frozen.DaoY[46], start.DaoY[46]);
  EXPECT_NE(free.DaoY[46], start.DaoY[46]);
}

TEST(RunVerbTool, AFaultNamesItsStepWritesNothingAndExitsOne) {
  TempFolder dir;
  // A lone taon whose position leaves the range of the format in the second step.
  Model m = EmptyModel();
  m.Dt = 1;
  // Moves by 1e4931 a step: the first takes X to 1.1e4932, and the second would need 1.2e4932,
  // above the limit of about 1.19e4932.
  PlaceTaon(m, 1, 1.0e4932L, 0, 0, 1, 1, 1e4931L);
  WriteStructureFile(m, dir / "escape.gwo");
  Model same = EmptyModel();
  PlaceTaon(same, 1, 0, 0, 0);
  PlaceTaon(same, 2, 0, 0, 0);
  WriteStructureFile(same, dir / "same.gwo");
  // Taon 2 pulls taon 1 with r^(B / r) beyond the format, and under PES divides by its B of 0.
  Model far = EmptyModel();
  PlaceTaon(far, 1, 0, 0, 0);
  // With r = 2 and B = 100000 the exponent B / r is 50000, and 50000 times ln 2 is the 34657.359
  // that the message quotes.
  PlaceTaon(far, 2, 2, 0, 0, 1, 1e5L);
  WriteStructureFile(far, dir / "far.gwo");
  Model zeroB = EmptyModel();
  PlaceTaon(zeroB, 1, 0, 0, 0);
  PlaceTaon(zeroB, 2, 2, 0, 0, 1, 0);
  WriteStructureFile(zeroB, dir / "zero-b.gwo");
  // The messages are compared whole, with the step, the taons and the numbers they name, so a
  // change of wording in the tool has to be made here too.
  const struct {
    std::string file, formula, message;
  } cases[] = {
      {dir / "escape.gwo", "PE",
       "step 2: Floating point overflow, in the motion of taon 1, where its new X, from X = "
       "1.1E4932 and a step of 1E4931, is beyond the largest number, about 1.19E4932\n"},
      {dir / "same.gwo", "PE",
       "step 1: Floating point division by zero: taons 1 and 2 are at one position\n"},
      {dir / "far.gwo", "PE",
       "step 1: Floating point overflow, in the pull of taon 2 on taon 1 at a distance of 2, "
       "where r^(B / r) = exp(34657.3590279973) is beyond the largest number, about "
       "1.19E4932\n"},
      {dir / "zero-b.gwo", "PES",
       "step 1: Floating point division by zero: taon 2 has B = 0, by which PES-Gravons "
       "divides\n"},
  };
  for (const auto& c : cases) {
    const Result r = RunTool(dir, {"run", c.file, "--steps", "10", "--no-blockade", "--formula",
                                   c.formula, "--out", dir / "out.gwo"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
    // All cases share one folder and one output name, so a file written by any of them would show
    // up here.
    EXPECT_EQ(dir.Entries().count("out.gwo"), 0u);
  }
}

TEST(RunVerbTool, SaveEveryKeepsTheLastSavedStateThroughAFault) {
  TempFolder dir;
  // A lone taon that leaves the range of the format in step 12.
  Model m = EmptyModel();
  m.Dt = 1;
  // Starts at 0 and gains 1e4931 a step: 1.1e4932 after step 11 still fits, and step 12 would
  // reach 1.2e4932.
  PlaceTaon(m, 1, 0, 0, 0, 1, 1, 1e4931L);
  WriteStructureFile(m, dir / "escape.gwo");
  // Each call starts again from escape.gwo, so the runs differ only in the flags passed in.
  const auto run = [&](std::vector<std::string> more) {
    std::vector<std::string> args = {"run", dir / "escape.gwo", "--no-blockade"};
    args.insert(args.end(), more.begin(), more.end());
    return RunTool(dir, args);
  };
  // The states after 10 and after 7 steps, made by plain runs, are what the saved files are
  // measured against below.
  ASSERT_EQ(run({"--steps", "10", "--out", dir / "ten.gwo"}).status, 0);
  ASSERT_EQ(run({"--steps", "7", "--out", dir / "seven.gwo"}).status, 0);

  // Saves fall due at steps 5 and 10. The fault in step 12 comes before the next one, so the state
  // of step 10 must remain.
  const Result faulted = run({"--steps", "20", "--save-every", "5", "--out", dir / "saved.gwo"});
  EXPECT_EQ(faulted.status, 1);
  EXPECT_EQ(faulted.err,
            "step 12: Floating point overflow, in the motion of taon 1, where its new X, from X = "
            "1.1E4932 and a step of 1E4931, is beyond the largest number, about 1.19E4932\n");
  EXPECT_EQ(ReadBytes(dir / "saved.gwo"), ReadBytes(dir / "ten.gwo"));
  // A run goes on from the save bit for bit as the one run went.
  ASSERT_EQ(RunTool(dir, {"run", dir / "saved.gwo", "--steps", "1", "--no-blockade", "--out",
                          dir / "went-on.gwo"})
                .status,
            0);
  // Ten saved steps and one more must equal eleven in one go, the last state before the fault.
  ASSERT_EQ(run({"--steps", "11", "--out", dir / "eleven.gwo"}).status, 0);
  EXPECT_EQ(ReadBytes(dir / "went-on.gwo"), ReadBytes(dir / "eleven.gwo"));

  // A run that ends well ends with its own state, whatever it saved before.
  ASSERT_EQ(run({"--steps", "7", "--save-every", "5", "--out", dir / "saved.gwo"}).status, 0);
  // The file held step 10 of the earlier run and then step 5 of this one; the final state of step
  // 7 replaces both.
  EXPECT_EQ(ReadBytes(dir / "saved.gwo"), ReadBytes(dir / "seven.gwo"));

  // Without an output file there is nowhere to save to, so this is refused as bad usage with
  // status 2 and not as a failed run.
  const Result alone = run({"--steps", "7", "--save-every", "5"});
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("--save-every needs --out OUT.gwo"), std::string::npos) << alone.err;
}

TEST(RunVerbTool, AnOutThatCannotBeWrittenIsRefusedBeforeTheRun) {
  TempFolder dir;
  Model m = Sample();
  WriteStructureFile(m, dir / "in.gwo");
  // A folder that bears the name of the output file gives EISDIR, while a path through a folder
  // that does not exist gives ENOENT.
  std::filesystem::create_directory(dir / "folder.gwo");
  for (const std::string& out : {dir / "gone/out.gwo", dir / "folder.gwo"}) {
    const Result r = RunTool(
        dir, {"run", dir / "in.gwo", "--steps", "3", "--out", out, "--report", dir / "report.csv"});
    EXPECT_EQ(r.status, 1) << out;
    // The reason is taken from strerror, as the system words it, so the expected text is not tied
    // to one C library.
    EXPECT_EQ(r.err, "orvendel-sim: Cannot create file \"" + out + "\": " +
                         std::strerror(out == dir / "folder.gwo" ? EISDIR : ENOENT) + "\n");
    // Refused before the run began, not after it: no report was started.
    EXPECT_EQ(dir.Entries().count("report.csv"), 0u) << out;
  }
}

// Ctrl+C ends a long run after the step in progress, and it finishes as a run of that many steps:
// the same structure written out, the report's last row, the listing.
// So do a shutdown's SIGTERM and the SIGHUP of a terminal that closes under the run.
TEST(RunVerbTool, CtrlCOrAnEndingSignalEndsTheRunAndWritesTheStateReached) {
  // The statuses follow the shell's custom of 128 plus the signal number: 2 for SIGINT, 15 for
  // SIGTERM and 1 for SIGHUP.
  const struct {
    int signal, status;
    const char* after;  // what follows "interrupted at step K"
  } cases[] = {{SIGINT, 130, ""}, {SIGTERM, 143, " by SIGTERM"}, {SIGHUP, 129, " by SIGHUP"}};
  for (const auto& c : cases) {
    // The tool leaves a signal ignored as it found it, and it would find it so here.
    struct sigaction inherited = {};
    // With a null new action this only reads the current setting. An ignored signal stays ignored
    // across exec, so a tool started under nohup, for example, would never end on SIGHUP.
    sigaction(c.signal, nullptr, &inherited);
    if (inherited.sa_handler == SIG_IGN) continue;
    TempFolder dir;
    Model sample = Sample();
    WriteStructureFile(sample, dir / "in.gwo");
    // Two billion steps will not finish within the test, so only the signal can end this run.
    const pid_t pid =
        StartTool(dir, {"run", dir / "in.gwo", "--steps", "2000000000", "--out", dir / "out.gwo",
                        "--report", dir / "r.csv", "--every", "100"});
    ASSERT_GT(pid, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits until the report has grown to 1000 bytes, so the signal arrives while steps are being
    // taken and not during start-up. The deadline of 20 seconds keeps a tool that never gets there
    // from hanging the test.
    while (!std::filesystem::exists(dir / "r.csv") ||
           std::filesystem::file_size(dir / "r.csv") < 1000) {
      ASSERT_LT(std::chrono::steady_clock::now(), until);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, c.signal);
    const Result r = FinishTool(dir, pid);
    EXPECT_EQ(r.status, c.status) << c.signal;
    int steps = 0;
    ASSERT_EQ(std::sscanf(r.err.c_str(), "interrupted at step %d", &steps), 1) << r.err;
    // The step reached cannot be known beforehand, so it is read from the message and the whole
    // text is rebuilt around it; anything extra on standard error would fail.
    EXPECT_EQ(r.err, "interrupted at step " + std::to_string(steps) + c.after + "\n");
    EXPECT_GT(steps, 0);
    const std::string report = ReadBytes(dir / "r.csv");
    // Searching back from size - 2 skips the newline that ends the file and finds the one that
    // ends the row before. In "a\nb\n" that is index 1, so the last row starts at 2.
    const std::string lastRow = report.substr(report.rfind('\n', report.size() - 2) + 1);
    // The report has a row for every 100 steps, and the signal seldom falls on one of them, so the
    // final row must be added for the step reached.
    EXPECT_EQ(lastRow.substr(0, lastRow.find(',')), std::to_string(steps));

    // A run asked for exactly that many steps must give the same listing and the same file, which
    // shows that the interrupted step was completed and none was begun after it.
    const Result same = RunTool(
        dir, {"run", dir / "in.gwo", "--steps", std::to_string(steps), "--out", dir / "same.gwo"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(r.out, same.out);
    EXPECT_EQ(ReadBytes(dir / "out.gwo"), ReadBytes(dir / "same.gwo"));
  }
}

// --progress says how far a long run is, on standard error, and changes nothing else.
TEST(RunVerbTool, ProgressLinesSayTheStepReached) {
  TempFolder dir;
  Model sample = Sample();
  WriteStructureFile(sample, dir / "in.gwo");
  // An interval of a hundredth of a second lets even this short run report at least once.
  const Result r = RunTool(dir, {"run", dir / "in.gwo", "--steps", "3000", "--progress", "0.01"});
  EXPECT_EQ(r.status, 0);
  std::istringstream lines(r.err);
  std::string line;
  int shown = 0, last = 0;
  while (std::getline(lines, line)) {
    int step = 0, rate = 0;
    // Both numbers must be read from each line. What may follow the rate, such as the time left,
    // is not looked at here.
    ASSERT_EQ(std::sscanf(line.c_str(), "step %d of 3000, %d steps/s", &step, &rate), 2) << line;
    // Steps must rise strictly, so no line may repeat the one before it.
    EXPECT_GT(step, last);
    last = step;
    ++shown;
  }
  EXPECT_GE(shown, 1) << r.err;
  // Without the flag the listing must be the same, character for character.
  EXPECT_EQ(r.out, RunTool(dir, {"run", dir / "in.gwo", "--steps", "3000"}).out);
  EXPECT_EQ(RunTool(dir, {"run", dir / "in.gwo", "--steps", "1", "--progress", "-1"}).status, 2);
}

// The time left is said in the units a person reads a wait in: a run of days in days and hours,
// not in hundreds of thousands of seconds; what it says is the steps left at the rate so far.
TEST(RunVerbTool, ProgressSaysTheTimeLeftInDaysHoursOrMinutes) {
  TempFolder dir;
  Model lattice = Lattice(1.5L, 1, 1.5L, 0.001L);
  WriteStructureFile(lattice, dir / "in.gwo");
  // Must agree with the 2000000000 spelled out in the sscanf format below.
  constexpr long long Steps = 2000000000;
  // A single thread and two billion steps leave a wait long enough to be told in minutes or more.
  const pid_t pid = StartTool(dir, {"run", dir / "in.gwo", "--steps", std::to_string(Steps),
                                    "--threads", "1", "--progress", "0.02"});
  ASSERT_GT(pid, 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The progress is read from the captured standard error while the tool is still running; once a
  // line ends in the time left, the run has served its purpose.
  while (ReadBytes(dir / "stderr").find(" left\n") == std::string::npos) {
    ASSERT_LT(std::chrono::steady_clock::now(), until);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGINT);
  const Result r = FinishTool(dir, pid);
  const std::string line = r.err.substr(0, r.err.find('\n'));
  // Two units, as in "1 d 3 h left", fill all six fields. With minutes alone the word "left" stops
  // the fifth, which leaves four fields read and smallUnit empty. The buffers of 8 hold the 7
  // characters that %7s allows and the terminator.
  long long step = 0, rate = 0, big = 0, small = 0;
  char unit[8] = {}, smallUnit[8] = {};
  ASSERT_GE(
      std::sscanf(line.c_str(), "step %lld of 2000000000, %lld steps/s, about %lld %7s %lld %7s",
                  &step, &rate, &big, unit, &small, smallUnit),
      4)
      << line;
  ASSERT_GT(rate, 0);
  // At 20000 steps a second, for example, two billion steps take 100000 seconds, which is 1 day
  // and between 3 and 4 hours.
  const double left = static_cast<double>(Steps - step) / static_cast<double>(rate);
  const std::string units = std::string(unit) + " " + smallUnit;
  // Here unitSeconds is the length of the smallest unit shown. The time said may be off by that
  // much through rounding, so it becomes part of the tolerance.
  double said = 0, unitSeconds = 0;
  if (units == "d h") {
    said = big * 86400.0 + small * 3600.0, unitSeconds = 3600;
  } else if (units == "h min") {
    said = big * 3600.0 + small * 60.0, unitSeconds = 60;
  } else if (std::string(unit) == "min") {
    // Only the first unit is compared, since units would end in a space here.
    said = big * 60.0, unitSeconds = 60;
  } else {
    FAIL() << "not days and hours, hours and minutes or minutes: " << line;
  }
  // The rate shown is rounded to a whole step a second.
  EXPECT_NEAR(said, left, unitSeconds + left / static_cast<double>(rate)) << line;
}

// On a terminal the progress line is written over; what ends the run begins a line of its own.
TEST(RunVerbTool, OnATerminalAFaultIsSaidOnTheLineAfterTheProgress) {
  TempFolder dir;
  // A lone taon that leaves the range of the format after some 95,000 steps.
  Model m = EmptyModel();
  m.Dt = 1;
  // The room up to the largest number, about 1.897e4931, divided by 2e4926 a step gives some
  // 94,900 steps, enough for progress lines to appear before the fault.
  PlaceTaon(m, 1, 1.0e4932L, 0, 0, 1, 1, 2e4926L);
  WriteStructureFile(m, dir / "escape.gwo");
  const Result r = RunToolOnTerminal(dir, {"run", dir / "escape.gwo", "--steps", "2000000",
                                           "--no-blockade", "--progress", "0.01"});
  EXPECT_EQ(r.status, 1);
  const auto fault = r.err.find(": Floating point overflow, in the motion of taon 1, where ");
  ASSERT_NE(fault, std::string::npos) << r.err;
  // Searching back from the fault text finds the start of its own "step N", so all that comes
  // before it is what progress had written.
  const auto line = r.err.rfind("step ", fault);
  ASSERT_NE(line, std::string::npos);
  // The terminal sequence ESC [ K erases to the end of the line. The newline after it closes the
  // progress line, so the fault starts on a fresh one.
  EXPECT_TRUE(r.err.substr(0, line).ends_with("\x1b[K\n")) << r.err;
}

TEST(RunVerbTool, TimeGoesToStandardErrorWithTheThreadsUsed) {
  TempFolder dir;
  Model sample = Sample();
  WriteStructureFile(sample, dir / "in.gwo");
  const Result r =
      RunTool(dir, {"run", dir / "in.gwo", "--steps", "20", "--time", "--threads", "3"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("20 steps in "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" steps/s on 3 threads\n"), std::string::npos) << r.err;
  // Timing must stay out of standard output, which carries only the listing.
  EXPECT_EQ(r.out.find("steps/s"), std::string::npos);
  // "1 steps in" was said of a run of one step.
  const Result one = RunTool(dir, {"run", dir / "in.gwo", "--steps", "1", "--time"});
  // With a start position of 0, rfind can match only at the very beginning, so this asks whether
  // the text starts with the phrase.
  EXPECT_EQ(one.err.rfind("1 step in ", 0), 0u) << one.err;
}

TEST(RunVerbTool, MoreThreadsThanAStepSplitsAmongIsSaidAndRunsOnTheMost) {
  TempFolder dir;
  Model sample = Sample();
  WriteStructureFile(sample, dir / "in.gwo");
  // The most threads a step is split among is 64. Asking for exactly that many must bring no
  // remark.
  const Result most =
      RunTool(dir, {"run", dir / "in.gwo", "--steps", "3", "--time", "--threads", "64"});
  EXPECT_EQ(most.status, 0);
  EXPECT_EQ(most.err.find("more than"), std::string::npos) << most.err;
  const Result more =
      RunTool(dir, {"run", dir / "in.gwo", "--steps", "3", "--time", "--threads", "100000"});
  // Too many threads is no error: the tool says so, runs on 64 and exits with 0.
  EXPECT_EQ(more.status, 0);
  EXPECT_EQ(more.err.rfind("orvendel-sim: --threads 100000 is more than 64; running on 64\n", 0),
            0u)
      << more.err;
  EXPECT_NE(more.err.find(" steps/s on 64 threads\n"), std::string::npos) << more.err;
  // The listing is the same whether 64 threads were asked for or settled on.
  EXPECT_EQ(more.out, most.out);
}

TEST(RunVerbTool, WithoutThreadsTheEnvironmentOrTheAutomaticChoiceDecides) {
  TempFolder dir;
  Model sample = Sample();
  WriteStructureFile(sample, dir / "in.gwo");
  Model four = EmptyModel();
  // Four taons in a row, 1.5 apart, are few enough for the automatic choice to be a single thread.
  for (int k = 1; k <= 4; ++k) PlaceTaon(four, k, 1.5L * k, 0, 0);
  WriteStructureFile(four, dir / "four.gwo");
  // The variable overrides the automatic choice, even with 5 threads for 4 taons. The name alone
  // or an empty value counts as no choice and draws no remark, text that is no count is reported
  // and passed over, and 100 is a valid count that is brought down to 64.
  const struct {
    std::string file;
    std::vector<std::string> env;
    const char* threads;
    bool refused;  // the variable's text is said to be no count
  } cases[] = {
      {dir / "in.gwo", {"ORVENDEL_THREADS=2"}, " on 2 threads\n", false},
      {dir / "four.gwo", {"ORVENDEL_THREADS=5"}, " on 5 threads\n", false},
      {dir / "four.gwo", {"ORVENDEL_THREADS=+3"}, " on 3 threads\n", false},
      {dir / "four.gwo", {"ORVENDEL_THREADS"}, " on 1 thread\n", false},
      {dir / "four.gwo", {"ORVENDEL_THREADS="}, " on 1 thread\n", false},
      {dir / "four.gwo", {"ORVENDEL_THREADS=none"}, " on 1 thread\n", true},
      {dir / "four.gwo", {"ORVENDEL_THREADS=0"}, " on 1 thread\n", true},
      {dir / "four.gwo", {"ORVENDEL_THREADS=99999999999"}, " on 1 thread\n", true},
      {dir / "four.gwo", {"ORVENDEL_THREADS=100"}, " on 64 threads\n", false},
  };
  for (const auto& c : cases) {
    const Result r = RunTool(dir, {"run", c.file, "--steps", "3", "--time"}, c.env);
    EXPECT_EQ(r.status, 0) << c.env[0];
    EXPECT_NE(r.err.find(c.threads), std::string::npos) << c.env[0] << ": " << r.err;
    // Compares two truth values, so the complaint must appear for refused texts and must be
    // missing for the others.
    EXPECT_EQ(r.err.find("ORVENDEL_THREADS: '") != std::string::npos, c.refused)
        << c.env[0] << ": " << r.err;
    if (c.refused) {
      // "ORVENDEL_THREADS=" has 17 characters, so substr(17) is the value alone, as the message
      // quotes it.
      EXPECT_NE(r.err.find("ORVENDEL_THREADS: '" + c.env[0].substr(17) +
                           "' is not a whole number from 1 to 2147483647; the thread count is "
                           "chosen automatically\n"),
                std::string::npos)
          << r.err;
    }
    // The same two-way check for the remark about the limit, which belongs to the value 100 only.
    EXPECT_EQ(r.err.find("ORVENDEL_THREADS: 100 is more than 64; the steps run on 64\n") !=
                  std::string::npos,
              c.env[0] == "ORVENDEL_THREADS=100")
        << r.err;
  }
  // The flag and the variable disagree, and the flag must win: 4 threads and not 2.
  const Result asked =
      RunTool(dir, {"run", dir / "in.gwo", "--steps", "3", "--time", "--threads", "4"},
              {"ORVENDEL_THREADS=2"});
  EXPECT_NE(asked.err.find(" on 4 threads\n"), std::string::npos) << asked.err;
}

// Each row pairs the arguments with the beginning of the expected message; a text that ends in a
// newline pins its line to the end. Numbers too small to represent have a message of their own:
// 0.00001e-4950 is 1e-4955, below the least number above 0, and would be read as 0. A true zero
// such as 0e-9999, and a negative number, get the plain message.
TEST(RunVerbTool, BadUsageAndMissingFiles) {
  TempFolder dir;
  Model sample = Sample();
  WriteStructureFile(sample, dir / "in.gwo");
  const std::string in = dir / "in.gwo";
  // Each refusal names its word before the usage.
  const std::pair<std::vector<std::string>, std::string> usage[] = {
      {{"run", in}, "run needs --steps N"},
      {{"run", "--steps", "3"}, "run needs a structure file"},
      {{"run", in, "--steps", "-1"}, "--steps: '-1' is not a whole number from 0 to 2147483647"},
      {{"run", in, "--steps", "3x"}, "--steps: '3x' is not a whole number from 0 to 2147483647"},
      {{"run", in, "--steps", "2147483648"},
       "--steps: '2147483648' is not a whole number from 0 to 2147483647"},
      {{"run", in, "--steps", "3", "--formula", "PEX"},
       "--formula: 'PEX' is not PE, E, PES, PE-Gravons, E-Gravons or PES-Gravons"},
      {{"run", in, "--steps", "3", "--formula", "PE-"}, "--formula: 'PE-' is not PE,"},
      {{"run", in, "--steps", "3", "--formula", "Gravons"}, "--formula: 'Gravons' is not PE,"},
      {{"run", in, "--steps", "3", "--formula", "PES-Gravon"}, "--formula: 'PES-Gravon' is not"},
      {{"run", in, "--steps", "3", "--dt", "0,5"}, "--dt: '0,5' is not a number"},
      {{"run", in, "--steps", "3", "--cool", "--cool"}, "--cool is given twice"},
      {{"run", in, "--steps", "3", "--fast"}, "unknown option '--fast'"},
      {{"run", in, "--steps", "3", in}, "one file only, not also '" + in + "'"},
      {{"run", in, "--steps"}, "--steps needs a value"},
      {{"run", in, "--steps", "3", "--threads", "0"},
       "--threads: '0' is not a whole number from 1 to 2147483647"},
      // A whole number too large was said to be no whole number, where --steps named the range.
      {{"run", in, "--steps", "3", "--threads", "99999999999"},
       "--threads: '99999999999' is not a whole number from 1 to 2147483647"},
      {{"run", in, "--steps", "3", "--threads", "-2"}, "--threads: '-2' is not"},
      {{"run", in, "--steps", "3", "--threads", "two"}, "--threads: 'two' is not"},
      {{"run", in, "--steps", "3", "--threads", "2", "--threads", "2"}, "--threads is given twice"},
      {{"run", in, "--steps", "3", "--threads"}, "--threads needs a value"},
      {{"run", in, "--steps", "3", "--progress", "1000000"},
       "--progress: '1000000' is not a number of seconds above 0 and below 1000000"},
      {{"run", in, "--steps", "3", "--progress", "0"}, "--progress: '0' is not"},
      // Read as 0, 1e-5000 was said to be no number above 0, and so were numbers too large.
      {{"run", in, "--steps", "3", "--until-settled", "1e-5000"},
       "--until-settled: '1e-5000' is 0 as an extended real, whose least number above 0 is "
       "3.64519953188247E-4951\n"},
      {{"run", in, "--steps", "3", "--progress", "0.00001e-4950"},
       "--progress: '0.00001e-4950' is 0 as an extended real, whose least number above 0 is "
       "3.64519953188247E-4951\n"},
      {{"run", in, "--steps", "3", "--until-settled", "inf"},
       "--until-settled: 'inf' is not a number above 0 and at most 1.18973149535723E4932\n"},
      {{"run", in, "--steps", "3", "--until-settled", "1e5000"},
       "--until-settled: '1e5000' is not a number above 0 and at most 1.18973149535723E4932\n"},
      {{"run", in, "--steps", "3", "--until-settled", "-1e-5000"},
       "--until-settled: '-1e-5000' is not a number above 0\n"},
      {{"run", in, "--steps", "3", "--until-settled", "0e-9999"},
       "--until-settled: '0e-9999' is not a number above 0\n"},
      {{"run", in, "--steps", "3", "--until-settled", "nan"},
       "--until-settled: 'nan' is not a number above 0\n"},
  };
  for (const auto& [args, why] : usage) {
    const Result r = RunTool(dir, args);
    // Status 2 marks a command that could not be understood, where a fault during the run gives 1.
    EXPECT_EQ(r.status, 2) << args.back();
    // The message must come first and the usage after it, so that the reason is not lost below the
    // help text.
    EXPECT_EQ(r.err.rfind("orvendel-sim: " + why, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("orvendel-sim run FILE --steps N"), std::string::npos) << r.err;
  }
  // An input file that does not exist also ends with 2, and the message must name it.
  const Result missing = RunTool(dir, {"run", dir / "none.gwo", "--steps", "1"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("none.gwo"), std::string::npos);
}

}  // namespace
