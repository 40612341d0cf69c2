// What the person is told of a fault that ended a run: the system's message, the step, and
// where and why, as far as the state it left shows.
#pragma once

#include <string>

#include "model/model.h"
#include "simulation/fault.h"
#include "simulation/laws.h"

// What follows the message: ": taons 1 and 2 are at one position" where the state shows why,
// else where, as ", in the motion of taon 5"; empty where neither is known. The model is the
// one the fault left, whose committed positions are those the laws were given and whose working
// velocities those the motion took; f is the law of that step; numbers are written with
// `separator`.
std::string FaultDetail(const FloatingPointFault& fault, const Model& m, Formula f, char separator);

// Both say the kind's own words, the step and FaultDetail, whatever the fault's what() says.
// The window's sentence: "Floating point division by zero in step 3: taons 1 and 2 are at one
// position."
std::string FaultReport(const FloatingPointFault& fault, const Model& m, Formula f, int step,
                        char separator);
// The line of `orvendel-sim run`, which puts the step first as a tool's messages do, with no
// full stop: "step 3: Floating point division by zero: taons 1 and 2 are at one position".
std::string FaultLine(const FloatingPointFault& fault, const Model& m, Formula f, int step,
                      char separator);
