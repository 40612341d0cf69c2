// A literal run step, axis by axis and term by term, kept as the yardstick for RunStep.
#pragma once

#include "model/model.h"
#include "simulation/run_step.h"

// Acceleration of taon i along axis 0 (x), 1 (y) or 2 (z), straight from the law as written.
long double ReferenceAcceleration(const Model& m, int i, int axis, Formula f);

// The potential −½ Σi Σj≠i A_j F_j(r_ij) of the present taons, i and then j in increasing
// order, each F from the pieces of the law's pair term (PES: 0.637 · u^H with its H). Throws
// FloatingPointFault at the first term that faults.
long double ReferencePotential(const Model& m, Formula f);

// The step as the run loop spells it out, checking every statement for a fault.
void ReferenceStep(Model& m, int& count, const RunControls& controls);
