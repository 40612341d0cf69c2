// A trajectory being recorded: the state at its start, after every K-th step and where a run
// ended, as frames of extended XYZ appended to a file.
#include "simulation/trajectory.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "model/file_error.h"
#include "model/xyz_file.h"
#include "simulation/split_run.h"
#include "simulation/thread_count.h"
#include "simulation/worker_pool.h"

const char* FormulaName(Formula f) {
  switch (f) {
    case Formula::E:
      return "E-Gravons";
    case Formula::PES:
      return "PES-Gravons";
    case Formula::PE:
      break;
  }
  return "PE-Gravons";
}

namespace {

// Held frames are written once they come to this many bytes, held or not.
constexpr std::size_t HeldBytesLimit = 1 << 20;

// Present taons a thread's piece of a frame is claimed in. A line takes some 3 µs; pieces of 4
// or 8 left the caller, first in, with more than its share while the workers came in.
constexpr int TaonsPerPiece = 2;

struct Pieces {
  const Model* m;
  XyzTextMemo* memo;
  std::string* texts;
  const int* firsts;  // piece k is the taons firsts[k]..firsts[k + 1] − 1
  int count;
  std::atomic<int> next{0};
  // Each piece's own; a piece that could not get room is made again by the caller.
  bool failed[MaxTaons] = {};
};

void MakePieces(void* context, int) {
  Pieces* p = static_cast<Pieces*>(context);
  for (int k; (k = p->next.fetch_add(1, std::memory_order_relaxed)) < p->count;) {
    p->texts[k].clear();
    try {
      AppendXyzLines(p->texts[k], *p->m, p->firsts[k], p->firsts[k + 1] - 1, p->memo);
    } catch (const std::bad_alloc&) {
      p->failed[k] = true;
    }
  }
}

}  // namespace

void XyzFrameMaker::Append(std::string& out, const Model& m, const XyzFrameInfo& info,
                           int threads) {
  AppendXyzHeader(out, m, info, &memo_);
  int firsts[MaxTaons + 1];
  int count = 0, present = 0;
  for (int i = 1; i <= Model::TaonCount; ++i) {
    if (!m.DaoPresent[i]) continue;
    if (present++ % TaonsPerPiece == 0) firsts[count++] = i;
  }
  firsts[count] = Model::TaonCount + 1;
  const int parts = std::min(threads, count);
  if (parts > 1) {
    WorkerPool& pool = WorkerPool::Shared();
    if (const auto hold = pool.TryHold(); hold.owns_lock()) {
      if (pieces_.size() < static_cast<std::size_t>(count)) pieces_.resize(count);
      Pieces p{&m, &memo_, pieces_.data(), firsts, count};
      RunSplit(pool, parts, MakePieces, &p);
      for (int k = 0; k < count; ++k) {
        if (p.failed[k]) {
          AppendXyzLines(out, m, firsts[k], firsts[k + 1] - 1, &memo_);
        } else {
          out += pieces_[k];
        }
      }
      return;
    }
  }
  AppendXyzLines(out, m, 1, Model::TaonCount, &memo_);
}

TrajectoryRecorder::TrajectoryRecorder(const std::string& name, int every)
    : file_(name), every_(every < 1 ? 1 : every) {}

TrajectoryRecorder::~TrajectoryRecorder() {
  try {
    WriteHeld();
  } catch (const FileError&) {
  }
}

void TrajectoryRecorder::Start(const Model& m, const RunControls& controls, const RunClock& clock) {
  stepsSinceStart_ = 0;
  clock_ = clock;
  Write(m, controls, clock_.Now(m), false);
}

void TrajectoryRecorder::AfterStep(const Model& m, const RunControls& controls, bool hold) {
  ++stepsSinceStart_;
  const long double time = clock_.AfterStep(m);
  lastWritten_ = false;
  if (stepsSinceStart_ % every_ == 0) Write(m, controls, time, hold);
}

void TrajectoryRecorder::Finish(const Model& m, const RunControls& controls) {
  if (lastWritten_) return WriteHeld();
  Write(m, controls, clock_.Now(m), false);
}

void TrajectoryRecorder::Write(const Model& m, const RunControls& controls, long double time,
                               bool hold) {
  const XyzFrameInfo info{
      m.Time, time, m.Dt, FormulaName(controls.formula), controls.Cool, controls.Blockade};
  maker_.Append(held_, m, info, StepThreadCount(m, controls));
  ends_.push_back(held_.size());
  lastWritten_ = true;
  if (!hold || held_.size() >= HeldBytesLimit) WriteHeld();
}

void TrajectoryRecorder::WriteHeld() {
  if (held_.empty()) return;
  struct Emptied {
    TrajectoryRecorder& r;
    ~Emptied() {
      r.held_.clear();
      r.ends_.clear();
    }
  } emptied{*this};
  try {
    file_.Append(held_);
    frames_ += static_cast<int>(ends_.size());
    return;
  } catch (const FileError&) {
    if (ends_.size() == 1) throw;
  }
  // The piece was taken back whole: frame by frame, the file keeps as many as it would have
  // kept had each been written at its step, such as those a full disk still had room for.
  const std::string_view held(held_);
  std::size_t begin = 0;
  for (const std::size_t end : ends_) {
    file_.Append(held.substr(begin, end - begin));
    ++frames_;
    begin = end;
  }
}
