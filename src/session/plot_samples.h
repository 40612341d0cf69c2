// The samples the energy plot keeps of a user's runs: one a step, and over a long run a bounded,
// even spread of its course; and how often a run is sampled.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "simulation/diagnostics.h"

class PlotSamples {
 public:
  // At most this many samples are kept: past it every other one goes and from then on only
  // every other offer is taken, so that a run of hours keeps an even spread of its course and
  // the charts stay quick to draw.
  static constexpr std::size_t MaxSamples = 10000;

  // What an offer did to the samples kept.
  enum class Change {
    None,       // not taken: it falls off the current spread
    Appended,   // taken after the others
    Rewritten,  // the samples kept before it changed too (the last replaced, or every other gone)
  };

  // Offers a sample, in step order; one of the step last taken replaces that one. Otherwise it
  // is taken when it falls on the current spread, or always when `keep` (the state a run
  // stopped at, a single step, the plot opened).
  Change Offer(const Diagnostics& d, bool keep);
  // The steps from here to the next sample taken were not sampled (the plot was closed): that
  // sample begins a stretch of its own, which the charts do not join to the one before.
  void Break() { breakDue_ = !samples_.empty(); }
  void Clear();
  const std::vector<Diagnostics>& Kept() const { return samples_; }
  // Whether kept sample `k` begins a stretch after steps not sampled.
  bool BeginsStretch(std::size_t k) const { return begins_[k]; }
  // Whether anything was offered since the last Clear, a replacing offer aside.
  bool AnyOffered() const { return offers_ > 0; }

  // The samples as CSV: the header and a row per sample.
  std::string AsCsv() const;

 private:
  void Thin();

  std::vector<Diagnostics> samples_;
  std::vector<bool> begins_;       // of each sample kept, whether it begins a stretch
  bool breakDue_ = false;          // the next sample taken begins one
  std::size_t stride_ = 1;         // the offers per sample taken
  unsigned long long offers_ = 0;  // since the last Clear
};

// How often a run is sampled: at least CostShare times a sample's own cost apart, so that the
// samples take at most half a percent of the run's time, while a few taons, cheap to sample, show
// their swings step by step.
class SamplePace {
 public:
  static constexpr long long CostShare = 200;

  // Whether a sample of a run is due `sinceLastNs` after the last one.
  bool Due(long long sinceLastNs) const { return sinceLastNs >= CostShare * costNs_; }
  // A run's sample took `ns`; not the forced ones (the state a run stopped at, the plot opened),
  // which meet cold caches. No more than twice the last counts, so that one slow sample (the plot
  // thinning its points) does not hold back the next for long.
  void Took(long long ns) { costNs_ = costNs_ > 0 ? std::min(ns, 2 * costNs_) : ns; }

 private:
  long long costNs_ = 0;
};
