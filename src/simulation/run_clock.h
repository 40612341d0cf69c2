// The simulated time of a run: the time step may change between steps, so the clock runs in
// stretches of one time step, each counted on from where the last ended.
#pragma once

#include "model/model.h"

class RunClock {
 public:
  // Nothing tells how long a loaded state has run: as if at today's time step throughout.
  // A new clock starts so at its first look.
  void Start(const Model& m);
  // The time of m's state after a step; a step count no higher than the last one seen means a
  // load between the two, and the clock starts afresh.
  long double AfterStep(const Model& m);
  // The time of m's state between steps: the last step's, or afresh where the count changed
  // without a step seen (a load).
  long double Now(const Model& m) { return Now(m, m.Time); }
  // The same of m's state numbered `step`: a run goes on counting across a load between its
  // steps, and its clock with it.
  long double Now(const Model& m, int step);

 private:
  void Start(int step, long double dt);

  long double stretchStart_ = 0, stretchDt_ = 0;
  int stretchFirstStep_ = 0, lastStep_ = 0;
};
