// The automatic thread count as the machine gives it: of the counts from the most that pay down
// to one, the one whose steps take least time at the moment, from the steps' own durations.
//
// On a busy machine a step split among many threads waits for each one the system holds back,
// and a process's threads share what it gets: there, fewer threads make more steps a second,
// down to one, than the count that pays on idle cores.
#pragma once

#include <array>

class ThreadTuner {
 public:
  // The count for the next step when at most `most` threads pay; `most` itself until steps
  // have been timed.
  int Count(int most);

  // A step on `threads` threads, the count Count(most) gave, took this long.
  void Took(int most, int threads, double seconds);

  // The tuner of the calling thread's steps.
  static ThreadTuner& OfThisThread();

 private:
  static constexpr int MaxRungs = 8;
  // A batch of steps is timed whole, long beside the system's time slices: at least this many
  // steps and this long, or the step cap.
  static constexpr int BatchSteps = 8;
  static constexpr int BatchCap = 1024;
  static constexpr double BatchSeconds = 30e-3;
  // A probe times the chosen count and a neighbour in turns, this many batches each, so that a
  // change of the machine's load meanwhile weighs on both alike.
  static constexpr int ProbeRounds = 4;
  // Batches on the chosen count between two probes; doubled, up to the most, after each round of
  // probes of every other count that kept the choice: a probe of a slower count costs steps, on
  // idle cores about 6 % of them at the shortest hold.
  static constexpr int HoldBatches = 64;
  static constexpr int MostHoldBatches = 256;

  void Build(int most);
  void Batch(double mean);
  void Probe(int rung);
  void ProbeNext();
  int Timing() const;

  int most_ = 0;
  int rungs_ = 0;
  std::array<int, MaxRungs> counts_{};  // the most, then about half as many each rung, to 1
  int rung_ = 0;                        // the chosen count's rung
  int neighbour_ = -1;                  // the rung a probe times beside it, or none
  int probed_ = 0;                      // batches of the probe so far, the chosen count's first
  double chosenSum_ = 0, neighbourSum_ = 0;  // of the probe's batch means
  double chosenSlowest_ = 0, neighbourSlowest_ = 0;
  bool warm_ = false;  // the first batch after a start pays for the pool
  int held_ = 0;       // batches since the last probe
  int hold_ = HoldBatches;
  int kept_ = 0;       // probes since the choice last changed
  int probeKind_ = 0;  // the rung probed last, 0 before the first probe
  double batchSum_ = 0;
  int batchSteps_ = 0;
};
