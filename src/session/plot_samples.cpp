// The samples the energy plot keeps of a user's runs.
#include "session/plot_samples.h"

#include <utility>

PlotSamples::Change PlotSamples::Offer(const Diagnostics& d, bool keep) {
  // The plot opened again, or a run stopped, on a step already sampled: one row a step, of its
  // newest state.
  // No step went unsampled, either.
  if (!samples_.empty() && samples_.back().step == d.step) {
    samples_.back() = d;
    breakDue_ = false;
    return Change::Rewritten;
  }
  if (offers_++ % stride_ != 0 && !keep) return Change::None;
  const bool full = samples_.size() >= MaxSamples;
  if (full) Thin();
  samples_.push_back(d);
  begins_.push_back(breakDue_);
  breakDue_ = false;
  return full ? Change::Rewritten : Change::Appended;
}

void PlotSamples::Thin() {
  std::vector<Diagnostics> kept;
  std::vector<bool> begins;
  kept.reserve(samples_.size() / 2 + 1);
  // A stretch that began on a sample dropped begins on the next one kept, so that the gap
  // stays open; past the last one kept, on the next sample taken.
  for (std::size_t k = 0; k < samples_.size(); k += 2) {
    kept.push_back(samples_[k]);
    begins.push_back(begins_[k] || (k > 0 && begins_[k - 1]));
  }
  if (samples_.size() % 2 == 0 && begins_.back()) breakDue_ = true;
  samples_ = std::move(kept);
  begins_ = std::move(begins);
  stride_ *= 2;
}

void PlotSamples::Clear() {
  samples_.clear();
  begins_.clear();
  breakDue_ = false;
  stride_ = 1;
  offers_ = 0;
}

std::string PlotSamples::AsCsv() const {
  std::string csv = DiagnosticsCsvHeader() + "\n";
  for (const Diagnostics& d : samples_) csv += DiagnosticsCsvRow(d) + "\n";
  return csv;
}
