// One step of the run loop: motion, commit, the pair rule and the step count.
#pragma once

#include "model/model.h"
#include "simulation/acceleration_memo.h"
#include "simulation/laws.h"

// What the window's controls say for one step; read once at its start.
struct RunControls {
  Formula formula = Formula::PE;
  bool Blockade = true;
  bool Cool = false;
  int Threads = 0;  // the threads a step is split among; 0 for AutomaticThreadCount
};

// How many of taon i's axes a step moves: 3, or with Blockade 1 (x alone) for taons
// TaonCount−7..TaonCount−4 and none for the last four.
int MovingAxes(int i, bool blockade);

// 0.99 with Cool, else 1: it damps only the old velocity, not the new acceleration term.
long double CoolFactor(bool cool);

// count + 1; a semi-implicit Euler step of the present taons (v := CoolFactor · v + a · Dt,
// then x := x + v · Dt), worked out in the New arrays and committed into the Dao and View
// positions; with Blockade, taons 1..TaonCount−8 move and commit first, then taons
// TaonCount−7..TaonCount−4 move and commit along x only (so their x accelerations see the
// new positions of the first range) and the last four stay put; then the pair rule when
// PairRemoval is on; finally Time := count.
//
// A FloatingPointFault leaves the step as far as it got: the working state of the taons
// moved before the fault (and the axes of the faulting taon before its faulting axis) has
// advanced, the committed state is that of the last commit pass, Time is unchanged and
// count is already one up.
//
// A motion pass whose state `known` has the accelerations of takes them from there: the same
// bits, without the sweep.
void RunStep(Model& m, int& count, const RunControls& controls,
             const AccelerationMemo* known = nullptr);
