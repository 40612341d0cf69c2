// A literal run step, axis by axis and term by term, kept as the yardstick for RunStep.
#pragma once

#include "model/model.h"
#include "simulation/run_step.h"

// Acceleration of taon i along axis 0 (x), 1 (y) or 2 (z), straight from the law as written.
long double ReferenceAcceleration(const Model& m, int i, int axis, Formula f);

// The step as the run loop spells it out, checking every statement for a fault.
void ReferenceStep(Model& m, int& count, const RunControls& controls);
