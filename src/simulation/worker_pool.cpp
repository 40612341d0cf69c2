// A pool of threads, started once, that runs the parts of one piece of work at a time.
#include "simulation/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace {

// Long enough to bridge the gap between two phases of a step, and between two steps of a run
// loop that also draws, so that a running loop never pays for waking a thread; short enough
// that an idle program holds no core.
constexpr auto SpinTime = std::chrono::microseconds(200);

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Spins while value holds old, for at most SpinTime; true when it changed meanwhile.
template <class T>
bool SpinWhile(const std::atomic<T>& value, T old) {
  const auto end = std::chrono::steady_clock::now() + SpinTime;
  for (;;) {
    for (int k = 0; k < 64; ++k) {
      if (value.load(std::memory_order_acquire) != old) return true;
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

WorkerPool::WorkerPool() : slots_(new Slot[MaxParts - 1]) {}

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
      return;  // the parts without a worker run on the caller
    }
    ++workers_;
  }
}

void WorkerPool::Run(int parts, Task task, void* context, bool spin) {
  parts = std::clamp(parts, 1, MaxParts);
  Grow(parts - 1);
  const int handed = std::min(parts - 1, workers_);
  task_ = task;
  context_ = context;
  spin_.store(spin, std::memory_order_relaxed);
  pending_.store(handed, std::memory_order_relaxed);
  for (int k = 0; k < handed; ++k) {
    Slot& slot = slots_[k];
    slot.ticket.fetch_add(1);  // seq_cst: ordered against the worker's asleep flag
    if (slot.asleep.load()) slot.ticket.notify_one();
  }
  task(context, 0);
  for (int part = handed + 1; part < parts; ++part) task(context, part);

  int left = pending_.load(std::memory_order_acquire);
  if (left == 0) return;
  if (!spin || !SpinWhile(pending_, left) || (left = pending_.load()) != 0) {
    callerAsleep_.store(true);
    while ((left = pending_.load()) != 0) pending_.wait(left);
    callerAsleep_.store(false, std::memory_order_relaxed);
  }
}

void WorkerPool::Work(int index) {
  Slot& slot = slots_[index - 1];
  std::uint32_t seen = 0;
  for (;;) {
    if (!spin_.load(std::memory_order_relaxed) || !SpinWhile(slot.ticket, seen)) {
      slot.asleep.store(true);
      while (slot.ticket.load() == seen) slot.ticket.wait(seen);
      slot.asleep.store(false, std::memory_order_relaxed);
    }
    seen = slot.ticket.load(std::memory_order_acquire);
    if (stopping_.load()) return;
    task_(context_, index);
    if (pending_.fetch_sub(1) == 1 && callerAsleep_.load()) pending_.notify_one();
  }
}
