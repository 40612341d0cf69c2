// What tells whether a structure settles: its energies, its accelerations and its centre.
//
// For the present taons, with F the pair function of the law (see laws.h):
//
//   kinetic    K = Σi ½ (V² + U² + W²)
//   potential  Φ = −½ Σi Σj≠i A_j · F_j(r_ij)
//   total      K + Φ
//
// The acceleration of taon i is the gradient of Σj A_j F_j(r_ij) at i, so where every taon has
// the same A and B the pair forces are equal and opposite and the total is conserved by the
// exact motion (the run step conserves it up to its time step's error). Where A or B differ
// between taons the forces are not opposite and the total is not conserved: it is still worth
// watching, but its drift is not a sign of a too large time step.
#pragma once

#include <string>
#include <vector>

#include "model/model.h"
#include "simulation/acceleration_memo.h"
#include "simulation/laws.h"

struct Diagnostics {
  int step = 0;          // the step count of the state described
  long double time = 0;  // step · Dt, as if the time step had never changed
  long double kinetic = 0, potential = 0, total = 0;
  long double maxAcceleration = 0, rmsAcceleration = 0;  // of the accelerations' lengths
  long double centreX = 0, centreY = 0, centreZ = 0;     // the mean position
  long double meanV = 0, meanU = 0, meanW = 0;           // the mean velocity
  // The shape's size: the distance of the closest pair (infinite with fewer than two taons,
  // none being near) and the root mean square distance from the centre. Being the positions'
  // alone, they stay when the law's values are not numbers: the closest pair of a row that
  // met two taons at one place is 0 apart.
  long double minDistance = 0, gyrationRadius = 0;
  // False when working them out met a floating-point fault (two taons at one place, say): the
  // values are then NaN, and a run can go on.
  bool valid = true;
};

// The diagnostics of the committed state under law f; with no taon present all are 0. With
// blockade, the accelerations are taken along the axes that a step moves (MovingAxes), as the
// settled check takes them, and their mean square over the taons that move. On the threads a
// step under these controls would use (StepThreadCount; `threads` 0 for the automatic count).
// With `keep`, the accelerations worked out are kept there for the next step (RunStep).
Diagnostics Diagnose(const Model& m, Formula f, bool blockade = false, int threads = 0,
                     AccelerationMemo* keep = nullptr);

// How far a state is from rest: the largest length of a present taon's acceleration and of its
// velocity, 0 without taons; the acceleration is NaN after a floating-point fault. Cheaper than
// Diagnose: no potential. With blockade, only along the axes that a step moves (MovingAxes):
// what holds the frozen taons in place never goes.
struct Unrest {
  long double acceleration = 0;
  long double speed = 0;
};
// With `keep`, the accelerations worked out are kept there for the next step (RunStep); those it
// holds for this state already (a report's row of it) are taken from there.
Unrest UnrestOf(const Model& m, Formula f, bool blockade = false, int threads = 0,
                AccelerationMemo* keep = nullptr);
inline long double LargestAcceleration(const Model& m, Formula f, bool blockade = false) {
  return UnrestOf(m, f, blockade).acceleration;
}

// At rest where nothing pulls: the acceleration and the speed both below `limit`. The
// acceleration alone is not enough: a taon swinging through the bottom of its well has none.
inline bool IsSettled(const Unrest& u, long double limit) {
  return u.acceleration < limit && u.speed < limit;
}

// F_j(r) of the law for a source taon with parameter B: −exp(−B/r), r^(B/r), or
// 0.637 · u^(10 · (2.5 − u^20) / u) with u = (1.029 / B) · r.
long double PairFunction(Formula f, long double B, long double r);

// Every pair of present taons, i < j, with their distance, the closest first (pairs equally
// far apart in the order of i, then j; a distance that is not a number last).
struct PairDistance {
  int i = 0, j = 0;
  long double distance = 0;
};
std::vector<PairDistance> PairDistances(const Model& m);

// The header line and one line per diagnostics, each number in the shortest text that reads
// back to the same extended value, "." as the decimal separator.
std::string DiagnosticsCsvHeader();
std::string DiagnosticsCsvRow(const Diagnostics& d);
