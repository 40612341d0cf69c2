// The accelerations of one state, kept with what they were worked out from.
#pragma once

#include <array>

#include "model/model.h"
#include "simulation/laws.h"

// A run that stops once settled works out, after every step, the accelerations of the state
// the next step starts from: kept here, the step takes them instead of making the same sweep
// again. Only a sweep that raised no fault is kept, so a step that takes one raises none either.
class AccelerationMemo {
 public:
  // The accelerations of every present taon along every axis, of m's state under law f, from a
  // sweep on `threads` threads that took `seconds`.
  void Keep(const Model& m, Formula f, const Accelerations& acc, int threads = 0,
            double seconds = 0);
  // Those kept, where m's state and f are the ones they were worked out from; else null.
  const Accelerations* Find(const Model& m, Formula f) const;
  // The sweep that made those kept: a step that takes them costs it too (ThreadTuner).
  int SweepThreads() const { return threads_; }
  double SweepSeconds() const { return seconds_; }

 private:
  // What a sweep reads: presence, and the positions, A and B of the present taons, 10 bytes
  // each; absent taons' values count for nothing.
  using State = std::array<unsigned char, MaxTaons*(1 + 5 * 10)>;
  static State StateOf(const Model& m);

  bool kept_ = false;
  Formula formula_ = Formula::PE;
  State state_{};
  Accelerations acc_;
  int threads_ = 0;
  double seconds_ = 0;
};
