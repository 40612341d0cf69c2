#include "simulation/run_clock.h"

void RunClock::Start(const Model& m) {
  stretchStart_ = m.Time * m.Dt;
  stretchDt_ = m.Dt;
  stretchFirstStep_ = lastStep_ = m.Time;
}

long double RunClock::AfterStep(const Model& m) {
  if (m.Time <= lastStep_) {
    Start(m);
    return stretchStart_;
  }
  if (m.Dt != stretchDt_) {
    stretchStart_ += (lastStep_ - stretchFirstStep_) * stretchDt_;
    stretchFirstStep_ = lastStep_;
    stretchDt_ = m.Dt;
  }
  lastStep_ = m.Time;
  return stretchStart_ + (m.Time - stretchFirstStep_) * stretchDt_;
}

long double RunClock::Now(const Model& m) {
  if (m.Time != lastStep_) Start(m);
  return stretchStart_ + (lastStep_ - stretchFirstStep_) * stretchDt_;
}
