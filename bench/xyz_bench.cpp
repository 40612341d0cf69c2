// A trajectory recorded at every step makes a frame after every step: building and writing it
// must stay well below a step of the same structure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "model/real_text.h"
#include "model/xyz_file.h"
#include "simulation/run_step.h"
#include "simulation/trajectory.h"
#include "structures.h"

namespace {

// The frame as the recorder built it while every frame was a new string of concatenated
// temporaries, each real's text a string of its own; kept to show what one kept buffer saves.
std::string FrameOfTemporaries(const Model& m, const XyzFrameInfo& info) {
  int present = 0;
  for (int i = 1; i <= Model::TaonCount; ++i) present += m.DaoPresent[i] ? 1 : 0;
  std::string frame = std::to_string(present) + '\n';
  frame += "Properties=";
  frame += XyzProperties;
  frame += " step=" + std::to_string(info.step);
  frame += " time=" + ShortestText(info.time);
  frame += " dt=" + ShortestText(info.dt);
  frame += " formula=" + info.formula;
  frame += info.cool ? " cool=T" : " cool=F";
  frame += info.blockade ? " blockade=T" : " blockade=F";
  frame += " exact=T pbc=\"F F F\"\n";
  for (int i = 1; i <= Model::TaonCount; ++i) {
    if (!m.DaoPresent[i]) continue;
    frame += 'X';
    for (long double x :
         {m.DaoX[i], m.DaoY[i], m.DaoZ[i], m.DaoV[i], m.DaoU[i], m.DaoW[i], m.DaoA[i], m.DaoB[i]})
      frame += ' ' + ShortestText(x);
    frame += ' ' + std::to_string(i) + '\n';
  }
  return frame;
}

// One frame of the 48-taon lattice after a step that moved every taon: built of temporaries
// (Kept:0), or into the recorder's kept buffer (Kept:1).
void BM_TrajectoryFrame(benchmark::State& state) {
  Model m = SoakLattice();
  const XyzFrameInfo info{12345, 123.45L, 0.01L, "PE-Gravons", true, false};
  const int kept = static_cast<int>(state.range(0));
  std::string buffer;
  AppendXyzFrame(buffer, m, info);
  if (buffer != FrameOfTemporaries(m, info)) std::abort();
  for (auto _ : state) {
    for (int i = 1; i <= Model::TaonCount; ++i)
      for (Reals* r : {&m.DaoX, &m.DaoY, &m.DaoZ, &m.DaoV, &m.DaoU, &m.DaoW})
        (*r)[i] += 1.0L / 1024;
    if (kept == 0) {
      std::string frame = FrameOfTemporaries(m, info);
      benchmark::DoNotOptimize(frame.data());
    } else {
      buffer.clear();
      AppendXyzFrame(buffer, m, info);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrajectoryFrame)->ArgName("Kept")->Arg(0)->Arg(1);

// The same frame as a recorder makes it now (XyzFrameMaker): A and B keep their texts, and the
// lines are made on Threads threads of the pool. Blockade:1 holds the last four taons still and
// the four before them but for x, as a run under Blockade does.
void BM_TrajectoryFrameMade(benchmark::State& state) {
  Model m = SoakLattice();
  const XyzFrameInfo info{12345, 123.45L, 0.01L, "PE-Gravons", true, false};
  const int threads = static_cast<int>(state.range(0));
  const bool blockade = state.range(1) != 0;
  XyzFrameMaker maker;
  std::string buffer;
  maker.Append(buffer, m, info, threads);
  if (buffer != XyzFrame(m, info)) std::abort();
  for (auto _ : state) {
    for (int i = 1; i <= Model::TaonCount; ++i) {
      const int axes = blockade ? MovingAxes(i, true) : 3;
      Reals* moved[] = {&m.DaoX, &m.DaoY, &m.DaoZ, &m.DaoV, &m.DaoU, &m.DaoW};
      for (int a = 0; a < 3; ++a) {
        if (a >= axes) continue;
        (*moved[a])[i] += 1.0L / 1024;
        (*moved[a + 3])[i] += 1.0L / 1024;
      }
    }
    buffer.clear();
    maker.Append(buffer, m, info, threads);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrajectoryFrameMade)
    ->ArgNames({"Threads", "Blockade"})
    ->ArgsProduct({{1, 2, 3, 4, 8, 13}, {0, 1}})
    ->UseRealTime();

// Two taons of the lattice, as pair.gwo has: the recording's cost beside a step's is largest.
Model TwoTaons() {
  Model m = SoakLattice();
  for (int i = 3; i <= Model::TaonCount; ++i) m.DaoPresent[i] = false;
  return m;
}

// A recording of every step into a file: each frame written at its step (Held:0), or held and
// written together once a display frame, 16 ms, as a run in the window now writes them.
void BM_RecordEveryStep(benchmark::State& state) {
  Model m = state.range(0) == 48 ? SoakLattice() : TwoTaons();
  const bool held = state.range(1) != 0;
  char dir[] = "/tmp/orvendel-xyz-bench-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  const std::string name = std::string(dir) + "/t.xyz";
  auto r = std::make_unique<TrajectoryRecorder>(name, 1);
  r->Start(m, {});
  using Clock = std::chrono::steady_clock;
  auto written = Clock::now();
  for (auto _ : state) {
    ++m.Time;
    for (int i = 1; i <= Model::TaonCount; ++i)
      for (Reals* r : {&m.DaoX, &m.DaoY, &m.DaoZ, &m.DaoV, &m.DaoU, &m.DaoW})
        (*r)[i] += 1.0L / 1024;
    const auto now = Clock::now();
    const bool due = !held || now - written >= std::chrono::milliseconds(16);
    if (due) written = now;
    r->AfterStep(m, {}, !due);
  }
  state.SetItemsProcessed(state.iterations());
  r.reset();
  std::remove(name.c_str());
  rmdir(dir);
}
BENCHMARK(BM_RecordEveryStep)->ArgNames({"Taons", "Held"})->ArgsProduct({{2, 48}, {0, 1}});

// A recording of the 48-taon lattice, 2000 frames of values of the full 20 digits as a run's
// are, some 15 MB: frame reads them all to find one.
class Recording {
 public:
  static constexpr int Frames = 2000;
  Recording() {
    if (!mkdtemp(dir_)) std::abort();
    name_ = std::string(dir_) + "/t.xyz";
    Model m = SoakLattice();
    std::string text;
    for (int step = 0; step < Frames; ++step) {
      for (int i = 1; i <= Model::TaonCount; ++i)
        for (Reals* r : {&m.DaoX, &m.DaoY, &m.DaoZ, &m.DaoV, &m.DaoU, &m.DaoW})
          (*r)[i] = (*r)[i] * (1 + 1e-7L) + 1.0L / 3 * 1e-9L;
      AppendXyzFrame(text, m, {step, step * 0.01L, 0.01L, "PE-Gravons", false, true});
    }
    std::FILE* f = std::fopen(name_.c_str(), "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) std::abort();
    std::fclose(f);
    bytes_ = static_cast<std::int64_t>(text.size());
  }
  ~Recording() {
    std::remove(name_.c_str());
    rmdir(dir_);
  }
  const std::string& Name() const { return name_; }
  std::int64_t Bytes() const { return bytes_; }

 private:
  char dir_[32] = "/tmp/orvendel-xyz-read-XXXXXX";
  std::string name_;
  std::int64_t bytes_ = 0;
};

const Recording& TheRecording() {
  static const Recording recording;
  return recording;
}

// Every frame of the recording read with its values, as frame once found its frame.
void BM_ReadEveryFrame(benchmark::State& state) {
  const Recording& recording = TheRecording();
  for (auto _ : state) {
    XyzReader reader(recording.Name());
    int frames = 0;
    while (auto frame = reader.Next()) ++frames;
    if (frames != Recording::Frames) std::abort();
  }
  state.SetBytesProcessed(state.iterations() * recording.Bytes());
}
BENCHMARK(BM_ReadEveryFrame)->Unit(benchmark::kMillisecond);

// Every frame checked and only the last read, as frame --last finds it now.
void BM_SkimToTheLastFrame(benchmark::State& state) {
  const Recording& recording = TheRecording();
  for (auto _ : state) {
    XyzReader reader(recording.Name());
    std::optional<XyzFrameRead> last;
    while (auto frame = reader.Skim()) last = std::move(frame);
    if (!last || last->info.step != Recording::Frames - 1) std::abort();
    reader.Read(*last);
    benchmark::DoNotOptimize(last->taons.data());
  }
  state.SetBytesProcessed(state.iterations() * recording.Bytes());
}
BENCHMARK(BM_SkimToTheLastFrame)->Unit(benchmark::kMillisecond);

}  // namespace
