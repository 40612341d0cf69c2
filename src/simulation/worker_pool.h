// A pool of threads, started once, that runs the parts of one piece of work at a time.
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

  // Runs task(context, part) for part = 0 .. parts − 1 and returns when every part has returned:
  // part 0 on the calling thread, the others each on a worker. A part for which no worker could
  // be started runs on the calling thread after part 0. spin: waiting workers spin for a while
  // before they block, for when there are cores to spare.
  void Run(int parts, Task task, void* context, bool spin);

  // Workers started so far.
  int Workers() const { return workers_; }

 private:
  struct alignas(64) Slot {
    std::atomic<std::uint32_t> ticket{0};  // one up per part handed to this worker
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

  // The current piece of work, written before the tickets are handed out.
  Task task_ = nullptr;
  void* context_ = nullptr;
  alignas(64) std::atomic<int> pending_{0};
  std::atomic<bool> callerAsleep_{false};
};
