// The automatic thread count as the machine gives it.
#include "simulation/thread_tuner.h"

#include <algorithm>

namespace {

// A neighbour replaces the chosen count only when clearly faster.
constexpr double Clearly = 0.95;

}  // namespace

ThreadTuner& ThreadTuner::OfThisThread() {
  thread_local ThreadTuner tuner;
  return tuner;
}

void ThreadTuner::Build(int most) {
  *this = ThreadTuner();
  most_ = most;
  for (int count = std::max(most, 1); count > 1 && rungs_ < MaxRungs - 1; count = (count + 1) / 2)
    counts_[rungs_++] = count;
  counts_[rungs_++] = 1;
  // From the most that pay on idle cores, toward fewer while fewer are faster.
  if (rungs_ > 1) Probe(true);
}

int ThreadTuner::Timing() const {
  return neighbour_ >= 0 && probed_ % 2 == 1 ? neighbour_ : rung_;
}

int ThreadTuner::Count(int most) {
  if (most != most_) Build(most);
  return counts_[Timing()];
}

void ThreadTuner::Probe(bool fewer) {
  const int next = rung_ + (fewer ? 1 : -1);
  neighbour_ = next >= 0 && next < rungs_ ? next : -1;
  probed_ = 0;
  chosenSum_ = neighbourSum_ = 0;
  chosenSlowest_ = neighbourSlowest_ = 0;
  held_ = 0;
}

void ThreadTuner::Took(int most, int threads, double seconds) {
  if (most != most_ || rungs_ < 2 || threads != counts_[Timing()]) return;
  batchSum_ += seconds;
  ++batchSteps_;
  if ((batchSteps_ < BatchSteps || batchSum_ < BatchSeconds) && batchSteps_ < BatchCap) return;
  const double mean = batchSum_ / batchSteps_;
  batchSum_ = 0;
  batchSteps_ = 0;
  Batch(mean);
}

void ThreadTuner::Batch(double mean) {
  if (!warm_) {
    warm_ = true;
    return;
  }
  if (neighbour_ < 0) {
    if (++held_ < HoldBatches) return;
    // Both ways in turn; at either end of the ladder the one way there is.
    fewer_ = !fewer_;
    Probe(rung_ == 0 || (fewer_ && rung_ < rungs_ - 1));
    return;
  }
  const bool chosen = probed_ % 2 == 0;
  (chosen ? chosenSum_ : neighbourSum_) += mean;
  double& slowest = chosen ? chosenSlowest_ : neighbourSlowest_;
  slowest = std::max(slowest, mean);
  if (++probed_ < 2 * ProbeRounds) return;
  // Each side's slowest batch left out: one batch that the system held back longer than the
  // others, on either side, would decide alone.
  if (neighbourSum_ - neighbourSlowest_ < (chosenSum_ - chosenSlowest_) * Clearly) {
    // On the way it went, while that pays.
    const bool fewer = neighbour_ > rung_;
    rung_ = neighbour_;
    fewer_ = fewer;
    Probe(fewer);
  } else {
    neighbour_ = -1;
    held_ = 0;
  }
}
