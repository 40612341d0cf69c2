// The run loop: steps one after another, with a hook after each, until the hook says stop.
#include "simulation/run_loop.h"

void RunSteps(Model& m, int& count, const std::function<RunControls()>& controls,
              const std::function<bool()>& afterStep, const AccelerationMemo* known) {
  do {
    RunStep(m, count, controls(), known);
  } while (afterStep());
}

void RunSteps(Model& m, int& count, const RunControls& controls, long long steps) {
  if (steps <= 0) return;
  long long done = 0;
  RunSteps(
      m, count, [&controls] { return controls; }, [&done, steps] { return ++done < steps; });
}
