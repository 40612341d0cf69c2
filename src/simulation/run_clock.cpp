/*
 * Time is the stretch's start plus its steps times its Dt, so rounding does not add up step by
 * step.
 */
#include "simulation/run_clock.h"

void RunClock::Start(const Model& m) {
  Start(m.Time, m.Dt);
}

void RunClock::Start(int step, long double dt) {
  stretchStart_ = step * dt;
  stretchDt_ = dt;
  stretchFirstStep_ = lastStep_ = step;
}

long double RunClock::AfterStep(const Model& m) {
  if (m.Time <= lastStep_) {
    Start(m);
    return stretchStart_;
  }
  if (m.Dt != stretchDt_) {
    // Closes the old stretch before its fields change: steps 1 to 3 at Dt 2, then step 4 at 5,
    // give 6 + 5 = 11.
    stretchStart_ += (lastStep_ - stretchFirstStep_) * stretchDt_;
    stretchFirstStep_ = lastStep_;
    stretchDt_ = m.Dt;
  }
  lastStep_ = m.Time;
  return stretchStart_ + (m.Time - stretchFirstStep_) * stretchDt_;
}

long double RunClock::Now(const Model& m, int step) {
  if (step != lastStep_) Start(step, m.Dt);
  // Uses the stretch's Dt, not m.Dt, so changing Dt between steps leaves the time alone.
  return stretchStart_ + (lastStep_ - stretchFirstStep_) * stretchDt_;
}
