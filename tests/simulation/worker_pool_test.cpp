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

struct Record {
  std::atomic<int> runs[WorkerPool::MaxParts] = {};
  std::thread::id where[WorkerPool::MaxParts];
};

void Note(void* context, int part) {
  Record& r = *static_cast<Record*>(context);
  r.runs[part].fetch_add(1);
  r.where[part] = std::this_thread::get_id();
}

TEST(WorkerPool, RunsEveryPartOnceAndPartZeroOnTheCaller) {
  WorkerPool pool;
  for (int parts : {1, 2, 5, 3, 8}) {
    for (bool spin : {false, true}) {
      Record r;
      pool.Run(parts, Note, &r, spin);
      for (int p = 0; p < WorkerPool::MaxParts; ++p)
        EXPECT_EQ(r.runs[p].load(), p < parts ? 1 : 0) << parts << " parts, part " << p;
      EXPECT_EQ(r.where[0], std::this_thread::get_id());
      for (int p = 1; p < parts; ++p) EXPECT_NE(r.where[p], std::this_thread::get_id());
    }
  }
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
  Record r;
  pool.Run(4, Note, &r, true);
  // Well past the time they spin for a next piece of work.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string states = OtherThreadStates();
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.find('R'), std::string::npos) << "thread states " << states;
}

}  // namespace
