#include "simulation/trajectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "model/file_error.h"
#include "model/file_io.h"
#include "model/xyz_file.h"
#include "simulation/worker_pool.h"
#include "structures.h"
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

// A quiet NaN with this sign and payload.
long double NanOf(bool negative, std::uint64_t payload) {
  long double x = std::numeric_limits<long double>::quiet_NaN();
  unsigned char bytes[10];
  std::memcpy(bytes, &x, 10);
  payload |= std::uint64_t{3} << 62;  // the integer bit and the quiet bit
  std::memcpy(bytes, &payload, 8);
  if (negative) bytes[9] |= 0x80;
  std::memcpy(&x, bytes, 10);
  return x;
}

// The first `present` of the lattice's taons, some of them holding values == the next frame's
// values but of other bytes: +0 that becomes -0, NaNs that change sign or payload.
Model FirstTaons(int present) {
  Model m = SoakLattice();
  for (int i = present + 1; i <= Model::TaonCount; ++i) m.DaoPresent[i] = false;
  m.DaoV[1] = 0;
  m.DaoA[1] = NanOf(false, 1);
  m.DaoB[present] = -0.0L;
  m.DaoW[present] = NanOf(true, 5);
  m.DaoX[present] = std::numeric_limits<long double>::denorm_min();
  return m;
}

struct MakerCase {
  int present;
  int threads;
};

class FrameMakerOf : public ::testing::TestWithParam<MakerCase> {};

// Frame after frame, values that change and values that do not, of a structure where taons
// come and go: each frame is the one XyzFrame makes of the same state, byte for byte.
TEST_P(FrameMakerOf, MakesEveryFrameByteForByteAsXyzFrame) {
  const auto [present, threads] = GetParam();
  Model m = FirstTaons(present);
  XyzFrameMaker maker;
  std::string frames = "text before the frames\n";
  std::string want = frames;
  for (int frame = 0; frame < 6; ++frame) {
    const XyzFrameInfo info{frame, frame * m.Dt, m.Dt, "PE-Gravons", false, frame % 2 == 0};
    maker.Append(frames, m, info, threads);
    want += XyzFrame(m, info);
    ASSERT_EQ(frames, want) << "frame " << frame;
    for (int i = 1; i <= Model::TaonCount; i += 2) m.DaoX[i] += 1.0L / 3;  // odd ones move
    m.DaoV[1] = -m.DaoV[1];                                                // +0, -0, +0, ...
    m.DaoA[1] = NanOf(frame % 2 == 0, 1);
    m.DaoW[present] = NanOf(true, 5 + frame % 2);
    m.DaoB[present] = frame % 3 == 0 ? 0.0L : -0.0L;
    if (frame == 2) m.DaoPresent[present] = false;  // gone, then back with the same values
    if (frame == 3) m.DaoPresent[present] = true;
    if (frame == 4) m.Dt = -0.0L;
  }
}

INSTANTIATE_TEST_SUITE_P(Taons, FrameMakerOf,
                         ::testing::Values(MakerCase{1, 1}, MakerCase{1, 4}, MakerCase{2, 1},
                                           MakerCase{2, 3}, MakerCase{47, 1}, MakerCase{47, 3},
                                           MakerCase{47, 64}, MakerCase{48, 1}, MakerCase{48, 2},
                                           MakerCase{48, 13}));

// Another thread holds the pool (a sweep of its own): the frame is made on the caller alone,
// and is the same.
TEST(XyzFrameMaker, MakesTheSameFrameWhenThePoolIsHeldElsewhere) {
  const Model m = FirstTaons(48);
  const XyzFrameInfo info{7, 0.07L, 0.01L, "E-Gravons", true, true};
  std::mutex held;
  held.lock();
  std::thread other([&] {
    const auto hold = WorkerPool::Shared().TryHold();
    held.lock();
    held.unlock();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  XyzFrameMaker maker;
  std::string frame;
  maker.Append(frame, m, info, 8);
  held.unlock();
  other.join();
  EXPECT_EQ(frame, XyzFrame(m, info));
}

// A run of the lattice under Blockade (held taons keep their positions' texts) on one thread
// and on several: the file is the frames XyzFrame makes of each state.
TEST(TrajectoryRecorder, RecordsEveryStepAsXyzFrameOnOneThreadOrSeveral) {
  for (const int threads : {1, 4}) {
    TempFolder dir;
    Model m = SoakLattice();
    const RunControls controls{Formula::PE, true, true, threads};
    TrajectoryRecorder r(dir / "t.xyz", 1);
    r.Start(m, controls);
    std::string want;
    const auto frame = [&] {
      return XyzFrame(m, {m.Time, m.Time * m.Dt, m.Dt, "PE-Gravons", true, true});
    };
    want += frame();
    for (int s = 0; s < 5; ++s) {
      Step(m, r, controls);
      want += frame();
    }
    r.Finish(m, controls);
    EXPECT_EQ(ReadBytes(dir / "t.xyz"), want) << threads << " threads";
  }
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
