#include "simulation/trajectory.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "model/file_error.h"
#include "model/file_io.h"
#include "model/xyz_file.h"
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

// A step that moves nothing, as the recorder sees it.
void StepCountOnly(Model& m, TrajectoryRecorder& r) {
  ++m.Time;
  r.AfterStep(m, {});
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

// The recorder writes every frame from one buffer: a frame shorter than the one before must
// leave nothing of it behind.
TEST(TrajectoryRecorder, EachFrameIsTheStateAsItIsWhenTaonsComeAndGo) {
  TempFolder dir;
  Model m = OneTaon(0.5L);
  for (int i = 10; i <= 20; ++i) {
    m.DaoPresent[i] = true;
    m.DaoX[i] = 1.0L / 3 + i;
  }
  TrajectoryRecorder r(dir / "t.xyz", 1);
  std::string want;
  const auto frame = [&] {
    return XyzFrame(m, {m.Time, m.Time * m.Dt, m.Dt, "PE-Gravons", false, true});
  };
  r.Start(m, {});
  want += frame();
  for (int i = 20; i >= 12; i -= 4) {
    m.DaoPresent[i] = false;
    StepCountOnly(m, r);
    want += frame();
  }
  m.DaoPresent[20] = true;
  StepCountOnly(m, r);
  want += frame();
  EXPECT_EQ(ReadBytes(dir / "t.xyz"), want);
}

TEST(TrajectoryRecorder, HeldFramesWaitForTheNextFrameNotHeldOrForWriteHeld) {
  TempFolder dir;
  Model m = OneTaon(0.5L);
  std::string start;
  {
    TrajectoryRecorder r(dir / "t.xyz", 1);
    r.Start(m, {});
    start = ReadBytes(dir / "t.xyz");
    for (int s = 0; s < 3; ++s) {
      ++m.Time;
      r.AfterStep(m, {}, true);
    }
    EXPECT_EQ(ReadBytes(dir / "t.xyz"), start);
    EXPECT_EQ(r.Frames(), 1);
    StepCountOnly(m, r);
    EXPECT_EQ(Comments(ReadBytes(dir / "t.xyz")).size(), 5u);
    EXPECT_EQ(r.Frames(), 5);
    ++m.Time;
    r.AfterStep(m, {}, true);
    r.WriteHeld();
    EXPECT_EQ(Comments(ReadBytes(dir / "t.xyz")).size(), 6u);
    ++m.Time;
    r.AfterStep(m, {}, true);
  }
  // The end of the recording writes what it held.
  const auto comments = Comments(ReadBytes(dir / "t.xyz"));
  ASSERT_EQ(comments.size(), 7u);
  for (int k = 0; k < 7; ++k)
    EXPECT_NE(comments[k].find(" step=" + std::to_string(k) + " "), std::string::npos) << k;
}

// Held frames go in one write; where that fails, the file keeps each frame that a write of its
// own would have put there.
TEST(TrajectoryRecorder, AFailedWriteOfHeldFramesKeepsWhatFrameByFrameWritesWould) {
  TempFolder dir;
  Model m = OneTaon(0.5L);
  TrajectoryRecorder r(dir / "t.xyz", 1);
  r.Start(m, {});
  const std::size_t frame = ReadBytes(dir / "t.xyz").size();
  for (int s = 0; s < 3; ++s) {
    ++m.Time;
    r.AfterStep(m, {}, true);
  }
  SetWriteFaultAfter(frame + 10);  // room for one frame a write, not for three
  EXPECT_NO_THROW(r.WriteHeld());
  SetWriteFaultAfter(std::nullopt);
  EXPECT_EQ(Comments(ReadBytes(dir / "t.xyz")).size(), 4u);
  EXPECT_EQ(r.Frames(), 4);

  const std::string before = ReadBytes(dir / "t.xyz");
  for (int s = 0; s < 2; ++s) {
    ++m.Time;
    r.AfterStep(m, {}, true);
  }
  SetWriteFaultAfter(10);
  EXPECT_THROW(r.WriteHeld(), FileError);
  SetWriteFaultAfter(std::nullopt);
  EXPECT_EQ(ReadBytes(dir / "t.xyz"), before);
  r.WriteHeld();  // nothing held after a failure
  EXPECT_EQ(ReadBytes(dir / "t.xyz"), before);
}

TEST(TrajectoryRecorder, AFileThatCannotBeMadeIsAnError) {
  TempFolder dir;
  EXPECT_THROW(TrajectoryRecorder(dir / "none/t.xyz", 1), FileError);
}

}  // namespace
