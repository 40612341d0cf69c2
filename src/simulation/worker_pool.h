// A pool of threads, started once, that helps the calling thread with one piece of work at a
// time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class WorkerPool {
 public:
  using Task = void (*)(void* context, int part);
  static constexpr int MaxParts = 64;

  // The pool the run steps share, started on first use and stopped at exit.
  static WorkerPool& Shared();

  WorkerPool();
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Exclusive use of the pool for the calls to Run; not owned when another thread holds it.
  std::unique_lock<std::mutex> TryHold() { return std::unique_lock(hold_, std::try_to_lock); }

  // Runs task(context, 0) on the calling thread and task(context, k), 0 < k < parts, on each
  // worker k that comes in while part 0 runs; returns once part 0 and every part that came in
  // have returned. A worker that the system holds back past that is left out, so the parts
  // must share the work among themselves (claim it from a common counter), and none may count
  // on the others. Each part runs at most once. spin: idle workers spin for a while before they
  // block, for when there are cores to spare.
  void Run(int parts, Task task, void* context, bool spin);

  // Workers started so far.
  int Workers() const { return workers_; }

 private:
  struct alignas(64) Slot {
    std::atomic<std::uint32_t> ticket{0};  // one up for each piece of work offered to it
    std::atomic<bool> asleep{false};
    std::thread thread;
  };

  void Grow(int workers);
  void Work(int index);

  std::mutex hold_;
  std::unique_ptr<Slot[]> slots_;  // slot k − 1 belongs to the worker of part k
  int workers_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> spin_{false};

  // The current piece of work: written while it is closed and nobody is in it, read only by a
  // worker that got in.
  Task task_ = nullptr;
  void* context_ = nullptr;
  int parts_ = 0;
  // Generation (high 16 bits), closed (bit 15) and the workers in it (low bits).
  alignas(64) std::atomic<std::uint32_t> state_;
  std::atomic<bool> callerAsleep_{false};
};
