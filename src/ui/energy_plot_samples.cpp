// The energy plot's samples: the points the kept samples give the charts, and the progress line.
#include <QChart>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "ui/energy_plot.h"

void EnergyPlot::Append(const Diagnostics& d, bool keep) {
  latestStep_ = d.step;
  latestNs_ = clock_.nsecsElapsed();
  latestKept_ = keep;
  latestShown_ = false;
  if (keep) {
    // Its own time leaves out whatever held the kept offer back (a fault's message box).
    const double seconds = (stretchEndNs_ - stretchNs_) / 1e9;
    stretchRate_ =
        stretchNs_ >= 0 && stretchEndNs_ >= 0 && stretchEndStep_ > stretchStep_ && seconds > 0
            ? qRound64((stretchEndStep_ - stretchStep_) / seconds)
            : -1;
    stretchStep_ = d.step;
    stretchNs_ = latestNs_;
    stretchEndNs_ = -1;
  } else {
    stretchEndStep_ = d.step;
    stretchEndNs_ = latestNs_;
  }
  if (!flush_->isActive()) flush_->start();
  switch (samples_.Offer(d, keep)) {
    case PlotSamples::Change::Appended:
      AddPoints(d, samples_.BeginsStretch(samples_.Kept().size() - 1));
      break;
    // Rare enough to lay the charts out afresh.
    case PlotSamples::Change::Rewritten:
      PlotKeptSamples();
      break;
    case PlotSamples::Change::None:
      break;
  }
}

// A sample that met a fault holds NaN where it has no value, and is counted as not drawn.
void EnergyPlot::AddPoints(const Diagnostics& d, bool begins) {
  // A line with no point of this sample begins the stretch at its next point.
  if (begins)
    for (bool& due : breakDue_) due = true;
  const double step = d.step;
  const long double energies[] = {d.kinetic, d.potential, d.total};
  if (std::all_of(std::begin(energies), std::end(energies),
                  [](long double v) { return fabsl(v) <= DrawnEnergyLimit; })) {
    bool flattened = false;
    for (int k = 0; k < 3; ++k) {
      const double y = Scaled(energies[k]);
      AddPoint(k, QPointF(step, y));
      low_[k] = any_ ? std::min(low_[k], energies[k]) : energies[k];
      high_[k] = any_ ? std::max(high_[k], energies[k]) : energies[k];
      flattened = flattened || (energies[k] != 0 && y == 0);
    }
    any_ = true;
    if (flattened) ++flattened_;
  } else {
    ++undrawn_;
  }
  // 0 has no decade: a structure at rest, or a single taon, shows no point there. The decade is
  // taken in extended precision, so accelerations beyond the doubles' range still get theirs.
  if (std::isfinite(d.maxAcceleration) && d.maxAcceleration > 0) {
    const double a = static_cast<double>(log10l(d.maxAcceleration));
    AddPoint(3, QPointF(step, a));
    lowAcceleration_ = anyAcceleration_ ? std::min(lowAcceleration_, a) : a;
    highAcceleration_ = anyAcceleration_ ? std::max(highAcceleration_, a) : a;
    anyAcceleration_ = true;
  } else {
    ++undrawnAccelerations_;
  }
}

void EnergyPlot::AddPoint(int line, QPointF point) {
  std::vector<PendingRun>& runs = pending_[line];
  const bool apart = breakDue_[line] && hasPoint_[line];
  if (runs.empty() || apart) runs.push_back({apart, {}});
  runs.back().points.append(point);
  hasPoint_[line] = true;
  breakDue_[line] = false;
}

QLineSeries* EnergyPlot::NewStretch(int line) {
  QLineSeries* const firsts[] = {kinetic_, potential_, total_, acceleration_};
  QLineSeries* const first = firsts[line];
  QChart* chart = first->chart();
  auto* series = new QLineSeries(chart);
  series->setName(first->name());
  chart->addSeries(series);
  series->setPen(first->pen());
  for (QAbstractAxis* axis : first->attachedAxes()) series->attachAxis(axis);
  series->setVisible(first->isVisible());
  for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
  stretches_[line].push_back(series);
  return series;
}

void EnergyPlot::ClearCharts() {
  for (QLineSeries* s : {kinetic_, potential_, total_, acceleration_}) s->clear();
  for (std::vector<QLineSeries*>& stretches : stretches_) {
    for (QLineSeries* s : stretches) {
      s->chart()->removeSeries(s);
      delete s;
    }
    stretches.clear();
  }
  for (auto& runs : pending_) runs.clear();
  std::fill(std::begin(hasPoint_), std::end(hasPoint_), false);
  std::fill(std::begin(breakDue_), std::end(breakDue_), false);
  any_ = anyAcceleration_ = false;
  undrawn_ = undrawnAccelerations_ = flattened_ = 0;
}

void EnergyPlot::PlotKeptSamples() {
  ClearCharts();
  const std::vector<Diagnostics>& kept = samples_.Kept();
  for (std::size_t k = 0; k < kept.size(); ++k) AddPoints(kept[k], samples_.BeginsStretch(k));
}

double EnergyPlot::Scaled(long double energy) const {
  // In two factors: 10^4940, for the smallest extended values, is beyond them.
  const int half = -energyExponent_ / 2;
  const long double scaled = energy * powl(10.0L, half) * powl(10.0L, -energyExponent_ - half);
  // A hidden line's energies can be far beyond the unit of the ones shown; no point of a series
  // may be infinite.
  return static_cast<double>(std::clamp<long double>(scaled, -DrawnEnergyLimit, DrawnEnergyLimit));
}

void EnergyPlot::TakePending() {
  QLineSeries* const firsts[] = {kinetic_, potential_, total_, acceleration_};
  // One replace lays a series out once; an append of a list lays it out again for every point.
  for (int k = 0; k < 4; ++k) {
    for (PendingRun& run : pending_[k]) {
      QLineSeries* series = run.apart               ? NewStretch(k)
                            : stretches_[k].empty() ? firsts[k]
                                                    : stretches_[k].back();
      QList<QPointF> points = series->points();
      points += run.points;
      series->replace(points);
    }
    pending_[k].clear();
  }
  // A line of one point shows nothing: the start of a run, or of a stretch, is a dot until the
  // next sample.
  for (int k = 0; k < 4; ++k) {
    std::vector<QLineSeries*> series = stretches_[k];
    series.push_back(firsts[k]);
    for (QLineSeries* s : series)
      if (s->pointsVisible() != (s->count() == 1)) s->setPointsVisible(s->count() == 1);
  }
}

void EnergyPlot::Flush() {
  TakePending();
  Rescale();
  ShowProgress();
}

void EnergyPlot::ShowProgress() {
  if (!samples_.AnyOffered()) {
    progress_->clear();
    FitProgress();
    return;
  }
  const QLocale locale;
  if (!latestShown_) {
    latestShown_ = true;
    progressHead_ = "step " + locale.toString(latestStep_);
    // Between the offers, so a run that stopped keeps the rate it ran at; only over an unbroken
    // stretch of a run, not across a pause between two. A kept sample, the state a run stopped
    // at, comes after whatever held it back (a fault's message box), so it keeps the rate shown.
    const double seconds = (latestNs_ - rateNs_) / 1e9;
    qint64 rate = -1;
    if (latestKept_)
      rate = runRate_ >= 0 ? runRate_ : stretchRate_;
    else if (rateNs_ >= 0 && latestStep_ > rateStep_ && seconds > 0 &&
             seconds < 4 * RedrawMs / 1000.0)
      rate = qRound64((latestStep_ - rateStep_) / seconds);
    runRate_ = latestKept_ ? -1 : rate;
    if (rate >= 0)
      progressHead_ += QString(" %1 ").arg(QChar(0x00B7)) + locale.toString(rate) + " steps/s" +
                       (threads_ == 1  ? " on 1 thread"
                        : threads_ > 1 ? " on " + locale.toString(threads_) + " threads"
                                       : QString());
    rateStep_ = latestStep_;
    rateNs_ = latestKept_ ? -1 : latestNs_;
  }
  // The notes follow the charts as they are now: a line hidden or shown again can change the
  // unit, and with it which energies are drawn as 0.
  QString text = progressHead_;
  const auto samples = [&locale](std::size_t n) {
    return n == 1 ? QString("1 sample's")
                  : locale.toString(static_cast<qulonglong>(n)) + " samples'";
  };
  if (undrawn_ > 0)
    text += "\n" + samples(undrawn_) +
            " energies are not drawn: beyond \u00B18E307 or not numbers (Save Data... has them)";
  if (flattened_ > 0)
    text += "\n" + samples(flattened_) +
            " energies are drawn as 0, too small beside the others (Save Data... has them)";
  if (undrawnAccelerations_ == 1)
    text +=
        "\n1 sample's largest acceleration is not drawn: 0, infinite or not a number (Save "
        "Data... has it)";
  else if (undrawnAccelerations_ > 1)
    text += "\n" + samples(undrawnAccelerations_) +
            " largest accelerations are not drawn: 0, infinite or not numbers (Save Data... "
            "has them)";
  if (progress_->text() != text) {
    progress_->setText(text);
    FitProgress();
  }
}

void EnergyPlot::Clear() {
  rateNs_ = -1;
  runRate_ = -1;
  stretchNs_ = stretchEndNs_ = stretchRate_ = -1;
  samples_.Clear();
  ClearCharts();
  Rescale();
  ShowProgress();
}
