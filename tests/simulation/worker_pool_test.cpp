#include "simulation/worker_pool.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Work shared the way the pool asks: items claimed from one counter.
struct Shared {
  static constexpr int Items = 400;
  std::atomic<int> next{0};
  std::atomic<int> done[Items] = {};
  std::atomic<int> runs[WorkerPool::MaxParts] = {};
  std::atomic<int> itemsOf[WorkerPool::MaxParts] = {};
  std::thread::id where[WorkerPool::MaxParts];
};

void Claim(void* context, int part) {
  Shared& s = *static_cast<Shared*>(context);
  s.runs[part].fetch_add(1);
  s.where[part] = std::this_thread::get_id();
  for (int k; (k = s.next.fetch_add(1)) < Shared::Items;) {
    // A few microseconds each, so that the workers have time to come in.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(5);
    while (std::chrono::steady_clock::now() < until) {
    }
    s.done[k].fetch_add(1);
    s.itemsOf[part].fetch_add(1);
  }
}

TEST(WorkerPool, TheCallerAndTheWorkersThatComeInDoAllTheWorkOnce) {
  WorkerPool pool;
  int helped = 0;
  for (int parts : {1, 2, 5, 3, 8}) {
    for (bool spin : {false, true}) {
      Shared s;
      pool.Run(parts, Claim, &s, spin);
      for (int k = 0; k < Shared::Items; ++k) ASSERT_EQ(s.done[k].load(), 1) << "item " << k;
      EXPECT_EQ(s.runs[0].load(), 1);
      EXPECT_EQ(s.where[0], std::this_thread::get_id());
      for (int p = 1; p < WorkerPool::MaxParts; ++p) {
        EXPECT_LE(s.runs[p].load(), p < parts ? 1 : 0) << parts << " parts, part " << p;
        EXPECT_TRUE(s.runs[p].load() == 0 || s.where[p] != std::this_thread::get_id()) << p;
        helped += s.itemsOf[p].load();
      }
    }
  }
  EXPECT_GT(helped, 0) << "no worker ever took an item";
  EXPECT_EQ(pool.Workers(), 7);  // started once, then reused
}

// The states of this process's threads other than the calling one, from /proc.
std::string OtherThreadStates() {
  std::string states;
  const std::string self = std::to_string(syscall(SYS_gettid));
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return "?";
  while (dirent* e = readdir(dir)) {
    const std::string tid = e->d_name;
    if (tid == "." || tid == ".." || tid == self) continue;
    std::ifstream stat("/proc/self/task/" + tid + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto close = text.rfind(')');
    if (close != std::string::npos && close + 2 < text.size()) states += text[close + 2];
  }
  closedir(dir);
  return states;
}

TEST(WorkerPool, IdleWorkersSleep) {
  WorkerPool pool;
  Shared s;
  pool.Run(4, Claim, &s, true);
  // Well past the time they spin for a next piece of work.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string states = OtherThreadStates();
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.find('R'), std::string::npos) << "thread states " << states;
}

}  // namespace
