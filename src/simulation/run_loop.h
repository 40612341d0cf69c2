// The run loop: steps one after another, with a hook after each, until the hook says stop.
#pragma once

#include <functional>

#include "model/model.h"
#include "simulation/run_step.h"

// At least one RunStep from `count`, each with the controls as `controls` gives them at its
// start (a change between two steps applies to the next), then `afterStep`; the loop ends
// when that returns false. A FloatingPointFault ends it at the faulting step, as RunStep
// leaves it.
// Each step takes what `known` holds of its state (RunStep).
void RunSteps(Model& m, int& count, const std::function<RunControls()>& controls,
              const std::function<bool()>& afterStep, const AccelerationMemo* known = nullptr);

// The same with fixed controls for exactly `steps` steps (none when 0): the tool's run.
void RunSteps(Model& m, int& count, const RunControls& controls, long long steps);
