#include "simulation/trajectory.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "model/file_error.h"
#include "temp_folder.h"

namespace {

// The comment lines of a trajectory file.
std::vector<std::string> Comments(const std::string& text) {
  std::vector<std::string> comments;
  std::istringstream in(text);
  for (std::string count, line; std::getline(in, count) && std::getline(in, line);) {
    comments.push_back(line);
    for (int k = std::stoi(count); k > 0; --k) std::getline(in, line);
  }
  return comments;
}

// One present taon at rest; a step only advances the count.
Model OneTaon(long double dt) {
  Model m;
  m.DaoPresent[3] = true;
  m.DaoA[3] = 1;
  m.Dt = dt;
  return m;
}

void Step(Model& m, TrajectoryRecorder& r, const RunControls& c = {}) {
  int count = m.Time;
  RunStep(m, count, c);
  r.AfterStep(m, c);
}

std::string StepAndTime(const std::string& comment) {
  const auto from = comment.find(" step=");
  return comment.substr(from + 1, comment.find(" dt=") - from - 1);
}

TEST(TrajectoryRecorder, WritesTheStartAndEveryKthStepSinceIt) {
  TempFolder dir;
  Model m = OneTaon(0.5L);
  m.Time = 4;
  TrajectoryRecorder r(dir / "t.xyz", 3);
  r.Start(m, {});
  for (int s = 0; s < 7; ++s) Step(m, r);
  const auto comments = Comments(ReadBytes(dir / "t.xyz"));
  ASSERT_EQ(comments.size(), 3u);
  EXPECT_EQ(StepAndTime(comments[0]), "step=4 time=2");
  EXPECT_EQ(StepAndTime(comments[1]), "step=7 time=3.5");
  EXPECT_EQ(StepAndTime(comments[2]), "step=10 time=5");
  EXPECT_EQ(r.Frames(), 3);
}

// Runs of 7, 2 and 3 steps recorded every 3rd: each run's last state is there once, under the
// controls of its last step, whether or not it fell on the interval.
TEST(TrajectoryRecorder, WritesTheStateARunEndedAtOnce) {
  TempFolder dir;
  Model m = OneTaon(0.5L);
  TrajectoryRecorder r(dir / "t.xyz", 3);
  r.Start(m, {});
  const RunControls cool{Formula::E, true, true};
  for (int run : {7, 2, 3}) {
    for (int s = 0; s < run; ++s) Step(m, r, cool);
    r.Finish(m, cool);
  }
  r.Finish(m, cool);  // a run inside another ends with it
  const auto comments = Comments(ReadBytes(dir / "t.xyz"));
  std::vector<std::string> steps;
  for (const std::string& c : comments) steps.push_back(StepAndTime(c));
  EXPECT_EQ(steps,
            (std::vector<std::string>{"step=0 time=0", "step=3 time=1.5", "step=6 time=3",
                                      "step=7 time=3.5", "step=9 time=4.5", "step=12 time=6"}));
  EXPECT_NE(comments[3].find("formula=E-Gravons cool=T"), std::string::npos) << comments[3];
  EXPECT_EQ(r.Frames(), 6);
}

TEST(TrajectoryRecorder, TheClockRunsOnAtANewTimeStepAndRestartsAfterALoad) {
  TempFolder dir;
  Model m = OneTaon(0.5L);
  TrajectoryRecorder r(dir / "t.xyz", 1);
  r.Start(m, {});
  Step(m, r);
  Step(m, r);  // time 1
  m.Dt = 0.25L;
  Step(m, r);                               // 1.25
  Step(m, r, {Formula::PES, false, true});  // 1.5
  m = OneTaon(2);                           // a load: the count starts again
  Step(m, r);
  const auto comments = Comments(ReadBytes(dir / "t.xyz"));
  ASSERT_EQ(comments.size(), 6u);
  EXPECT_EQ(StepAndTime(comments[2]), "step=2 time=1");
  EXPECT_EQ(StepAndTime(comments[3]), "step=3 time=1.25");
  EXPECT_EQ(StepAndTime(comments[4]), "step=4 time=1.5");
  EXPECT_NE(comments[4].find("dt=0.25 formula=PES-Gravons cool=T blockade=F"), std::string::npos)
      << comments[4];
  EXPECT_EQ(StepAndTime(comments[5]), "step=1 time=2");
}

TEST(TrajectoryRecorder, AFileThatCannotBeMadeIsAnError) {
  TempFolder dir;
  EXPECT_THROW(TrajectoryRecorder(dir / "none/t.xyz", 1), FileError);
}

}  // namespace
