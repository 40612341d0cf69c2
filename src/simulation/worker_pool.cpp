// A pool of threads, started once, that helps the calling thread with one piece of work at a
// time.
#include "simulation/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace {

constexpr std::uint32_t Closed = 1u << 15;
constexpr std::uint32_t InsideMask = Closed - 1;
constexpr std::uint32_t Generation(std::uint32_t state) {
  return state >> 16;
}

// Long enough to bridge the gap between two phases of a step, and between two steps of a run
// loop that also draws, so that a running loop never pays for waking a thread; short enough
// that an idle program holds no core.
constexpr auto SpinTime = std::chrono::microseconds(200);

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Spins while done() is false, for at most SpinTime; true when it came true meanwhile.
template <class Done>
bool SpinUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + SpinTime;
  for (;;) {
    for (int k = 0; k < 64; ++k) {
      if (done()) return true;
      Pause();
    }
    if (std::chrono::steady_clock::now() > end) return false;
  }
}

}  // namespace

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool;
  return pool;
}

WorkerPool::WorkerPool() : slots_(new Slot[MaxParts - 1]), state_(Closed) {}

WorkerPool::~WorkerPool() {
  stopping_.store(true);
  for (int k = 0; k < workers_; ++k) {
    slots_[k].ticket.fetch_add(1);
    slots_[k].ticket.notify_one();
  }
  for (int k = 0; k < workers_; ++k) slots_[k].thread.join();
}

void WorkerPool::Grow(int workers) {
  workers = std::min(workers, MaxParts - 1);
  while (workers_ < workers) {
    try {
      slots_[workers_].thread = std::thread(&WorkerPool::Work, this, workers_ + 1);
    } catch (const std::system_error&) {
      return;  // fewer helpers; the work gets done all the same
    }
    ++workers_;
  }
}

void WorkerPool::Run(int parts, Task task, void* context, bool spin) {
  parts = std::clamp(parts, 1, MaxParts);
  Grow(parts - 1);
  task_ = task;
  context_ = context;
  parts_ = parts;
  spin_.store(spin, std::memory_order_relaxed);
  const std::uint32_t generation = (Generation(state_.load()) + 1) & 0xFFFF;
  state_.store(generation << 16, std::memory_order_release);
  for (int k = 0; k < std::min(parts - 1, workers_); ++k) {
    Slot& slot = slots_[k];
    slot.ticket.fetch_add(1);  // seq_cst: ordered against the worker's asleep flag
    if (slot.asleep.load()) slot.ticket.notify_one();
  }
  task(context, 0);

  // No one comes in after this; wait for those inside.
  std::uint32_t state = state_.fetch_or(Closed) | Closed;
  const auto empty = [this] { return (state_.load(std::memory_order_acquire) & InsideMask) == 0; };
  if ((state & InsideMask) == 0 || (spin && SpinUntil(empty))) return;
  callerAsleep_.store(true);
  while (((state = state_.load()) & InsideMask) != 0) state_.wait(state);
  callerAsleep_.store(false, std::memory_order_relaxed);
}

void WorkerPool::Work(int index) {
  Slot& slot = slots_[index - 1];
  std::uint32_t seen = 0;
  std::uint32_t lastGeneration = ~0u;  // no generation
  for (;;) {
    const auto offered = [&] { return slot.ticket.load(std::memory_order_acquire) != seen; };
    if (!spin_.load(std::memory_order_relaxed) || !SpinUntil(offered)) {
      slot.asleep.store(true);
      while (slot.ticket.load() == seen) slot.ticket.wait(seen);
      slot.asleep.store(false, std::memory_order_relaxed);
    }
    seen = slot.ticket.load(std::memory_order_acquire);
    if (stopping_.load()) return;

    // Come in to the open piece of work, once, unless it has closed meanwhile.
    std::uint32_t state = state_.load(std::memory_order_acquire);
    bool in = false;
    while (!in && !(state & Closed) && Generation(state) != lastGeneration)
      in = state_.compare_exchange_weak(state, state + 1);
    if (!in) continue;
    lastGeneration = Generation(state);
    if (index < parts_) task_(context_, index);
    state = state_.fetch_sub(1) - 1;
    if ((state & InsideMask) == 0 && callerAsleep_.load()) state_.notify_one();
  }
}
