// The samples the energy plot keeps of a user's runs.
#include "session/plot_samples.h"

#include <utility>

PlotSamples::Change PlotSamples::Offer(const Diagnostics& d, bool keep) {
  // The plot opened again, or a run stopped, on a step already sampled: one row a step, of its
  // newest state.
  if (!samples_.empty() && samples_.back().step == d.step) {
    samples_.back() = d;
    return Change::Rewritten;
  }
  if (offers_++ % stride_ != 0 && !keep) return Change::None;
  const bool full = samples_.size() >= MaxSamples;
  if (full) Thin();
  samples_.push_back(d);
  return full ? Change::Rewritten : Change::Appended;
}

void PlotSamples::Thin() {
  std::vector<Diagnostics> kept;
  kept.reserve(samples_.size() / 2 + 1);
  for (std::size_t k = 0; k < samples_.size(); k += 2) kept.push_back(samples_[k]);
  samples_ = std::move(kept);
  stride_ *= 2;
}

void PlotSamples::Clear() {
  samples_.clear();
  stride_ = 1;
  offers_ = 0;
}

std::string PlotSamples::AsCsv() const {
  std::string csv = DiagnosticsCsvHeader() + "\n";
  for (const Diagnostics& d : samples_) csv += DiagnosticsCsvRow(d) + "\n";
  return csv;
}
