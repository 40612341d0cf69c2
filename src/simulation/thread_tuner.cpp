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
  // From the most that pay on idle cores: against one thread first.
  if (rungs_ > 1) ProbeNext();
}

int ThreadTuner::Timing() const {
  return neighbour_ >= 0 && probed_ % 2 == 1 ? neighbour_ : rung_;
}

int ThreadTuner::Count(int most) {
  if (most != most_) Build(most);
  return counts_[Timing()];
}

void ThreadTuner::Probe(int rung) {
  neighbour_ = rung >= 0 && rung < rungs_ && rung != rung_ ? rung : -1;
  probed_ = 0;
  chosenSum_ = neighbourSum_ = 0;
  chosenSlowest_ = neighbourSlowest_ = 0;
  held_ = 0;
}

void ThreadTuner::ProbeNext() {
  // Every other rung in turn, one thread first: the counts between two may run no faster than
  // either while those beyond still do, so neighbours alone could hold on to a worse count.
  do {
    probeKind_ = (probeKind_ + rungs_ - 1) % rungs_;
  } while (probeKind_ == rung_);
  Probe(probeKind_);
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
    if (++held_ < hold_) return;
    ProbeNext();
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
    // On the way it went, while that pays; after a leap, back through the rungs it leapt over.
    const int way = neighbour_ > rung_ ? 1 : -1;
    const int step = neighbour_ - rung_ == way ? way : -way;
    rung_ = neighbour_;
    hold_ = HoldBatches;
    kept_ = 0;
    Probe(rung_ + step);
  } else {
    neighbour_ = -1;
    held_ = 0;
    if (++kept_ >= rungs_ - 1) {
      kept_ = 0;
      hold_ = std::min(2 * hold_, MostHoldBatches);
    }
  }
}
