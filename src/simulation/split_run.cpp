// One piece of floating-point work split among the threads of the shared pool.
#include "simulation/split_run.h"

#include <algorithm>

#include "simulation/fault.h"
#include "simulation/thread_count.h"

namespace {

struct Split {
  WorkerPool::Task task;
  void* context;
  unsigned short controlWord;
  // Each on a line of its own: every part writes its own.
  struct alignas(64) Flags {
    int raised = 0;
  } flags[WorkerPool::MaxParts];
};

void RunPart(void* context, int part) {
  Split* s = static_cast<Split*>(context);
  if (ControlWord() != s->controlWord) SetControlWord(s->controlWord);
  ClearFaultFlags();
  s->task(s->context, part);
  s->flags[part].raised = RaisedFaultFlags();
}

}  // namespace

void RunSplit(WorkerPool& pool, int parts, WorkerPool::Task task, void* context) {
  parts = std::clamp(parts, 1, WorkerPool::MaxParts);
  Split s{task, context, ControlWord(), {}};
  const int callerFlags = RaisedFaultFlags();
  static const int cores = UsableCores();
  if (parts > 1) {
    pool.Run(parts, RunPart, &s, parts <= cores);
  } else {
    RunPart(&s, 0);
  }
  int flags = callerFlags;
  for (int p = 0; p < parts; ++p) flags |= s.flags[p].raised;
  RaiseFaultFlags(flags);
}
