// One piece of floating-point work split among the threads of the shared pool, with the
// floating-point state carried between the caller and the workers.
#pragma once

#include "simulation/worker_pool.h"

// Runs task(context, k) for every part k < parts that comes in (on the calling thread alone
// when parts is 1, which needs no pool): each part under the caller's control word and with its
// own fault flags cleared at its start. Afterwards the caller's flags hold what they held before
// and every part's. The caller must hold `pool` when parts > 1; the parts share the work among
// themselves, as WorkerPool::Run asks.
void RunSplit(WorkerPool& pool, int parts, WorkerPool::Task task, void* context);
