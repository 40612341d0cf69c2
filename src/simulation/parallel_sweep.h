// The sweep of ComputeAccelerations split among the threads of the shared worker pool.
#pragma once

#include "model/model.h"
#include "simulation/laws.h"

struct PotentialTerms;

// ComputeAccelerations on threads threads, bit for bit the one-thread sweep, with the fault
// flags of every thread raised on the calling one. False, having done nothing, when another
// thread holds the pool. With `potential`, for every taon along every axis only, also the
// potential's terms (potential_terms.h).
bool ParallelSweep(const Model& m, int first, int last, bool xOnly, Formula f, int threads,
                   Accelerations* out, PotentialTerms* potential = nullptr);
