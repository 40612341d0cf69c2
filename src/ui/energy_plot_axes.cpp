// The energy plot's axes: their ranges and round ticks, the step axes lined up one above the
// other, and the energy axis over the lines the legend leaves shown.
#include <QChart>
#include <QFontMetrics>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "ui/energy_plot.h"

namespace {

// The smallest of 1, 2 and 5 times a power of ten that cuts `span` into at most `parts` parts,
// and not below `atLeast`: ticks at round values, and whole steps on a step axis.
double NiceInterval(double span, double atLeast, int parts = 5) {
  const double rough = std::max(span / parts, atLeast);
  const double decade = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * decade >= rough) return std::max(m * decade, atLeast);
  return std::max(10 * decade, atLeast);
}

// Each change of an axis lays it out again, so an axis that already ticks dynamically keeps
// doing so where its interval still gives a few ticks over the new range; otherwise ticks are
// fixed while the range and the interval change: a new range under the old interval can mean
// millions of ticks.
// The ticks of `interval` that fall within [low, high], anchored at 0.
double TicksWithin(double low, double high, double interval) {
  return std::floor(high / interval) - std::ceil(low / interval) + 1;
}

// The next of 1, 2 and 5 times a power of ten below `interval`, one of them.
double SmallerInterval(double interval) {
  const double decade = std::pow(10.0, std::floor(std::log10(interval) + 1e-9));
  const double m = std::round(interval / decade);
  return m >= 5 ? 2 * decade : m >= 2 ? decade : decade / 2;
}

// With `threeLabels`, an interval that leaves fewer than three ticks within the range is made
// smaller where the labels, `parts` of them to the range at one and a half of their height apart,
// still stand a height apart: energies from -9200 to 500 had the labels 0 and -5000 only.
void SetRoundTicks(QValueAxis* axis, double low, double high, double atLeast, int parts = 5,
                   bool threeLabels = false) {
  const bool round = std::isfinite(high - low) && high > low;
  double interval = round ? NiceInterval(high - low, atLeast, parts) : 0;
  while (round && threeLabels && TicksWithin(low, high, interval) < 3) {
    const double smaller = SmallerInterval(interval);
    if (smaller < atLeast || smaller < (high - low) / (1.5 * parts)) break;
    interval = smaller;
  }
  if (round && axis->tickType() == QValueAxis::TicksDynamic && axis->tickAnchor() == 0 &&
      (high - low) / axis->tickInterval() <= 50) {
    if (axis->min() != low || axis->max() != high) axis->setRange(low, high);
    if (axis->tickInterval() != interval) axis->setTickInterval(interval);
    return;
  }
  axis->setTickType(QValueAxis::TicksFixed);
  axis->setRange(low, high);
  // A span beyond doubles keeps the axis's own few ticks.
  if (!round) return;
  axis->setTickAnchor(0);
  axis->setTickInterval(interval);
  axis->setTickType(QValueAxis::TicksDynamic);
}

// The parts of a step axis of `chart` up to `last` whose labels leave a gap of two digits
// between them, at most five.
int StepParts(const QChart* chart, const QValueAxis* axis, double last) {
  const double width = chart->plotArea().width();
  const int label = QFontMetrics(axis->labelsFont())
                        .horizontalAdvance(chart->locale().toString(last, 'f', 0) + "00");
  if (!(width > 0) || label <= 0) return 5;
  return std::clamp(static_cast<int>(width / label), 1, 5);
}

// The parts of a value axis of `chart` whose labels stand at least one and a half of their
// height apart: five at the size the window opens with, more in a tall one, where five parts
// rounded to 1, 2 or 5 could leave two labels only.
int ValueParts(const QChart* chart, const QValueAxis* axis) {
  const double height = chart->plotArea().height();
  const int label = QFontMetrics(axis->labelsFont()).height();
  if (!(height > 0) || label <= 0) return 5;
  return std::clamp(static_cast<int>(height / (1.5 * label)), 2, 12);
}

// Labels with as many significant digits as tell ticks `interval` apart over [low, high], and
// whole numbers in full: Qt's own labels print the decimals of the interval, which for energies
// that hardly change are more than the axis has room for.
QString EnergyLabelFormat(double low, double high, double interval) {
  const double magnitude = std::max(std::abs(low), std::abs(high));
  if (!(interval > 0) || !(magnitude > 0) || !std::isfinite(magnitude / interval)) return "%g";
  const int apart = static_cast<int>(std::ceil(std::log10(magnitude / interval))) + 1;
  const int whole = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  return QString("%.%1g").arg(std::clamp(std::max(apart, whole), 1, 15));
}

// More labels than this on the acceleration axis do not fit its height.
constexpr int MaxDecadeLabels = 6;

}  // namespace

void EnergyPlot::ToggleLine(QLegendMarker* marker) {
  QAbstractSeries* series = marker->series();
  series->setVisible(!series->isVisible());
  // Hiding a line hides its entry too: it stays, paler, to be clicked again. Its other
  // stretches follow it, still without entries of their own.
  marker->setVisible(true);
  const QLineSeries* const firsts[] = {kinetic_, potential_, total_};
  for (int k = 0; k < 3; ++k) {
    if (firsts[k] != series) continue;
    for (QLineSeries* stretch : stretches_[k]) {
      stretch->setVisible(series->isVisible());
      for (QLegendMarker* entry : energyChart_->legend()->markers(stretch))
        entry->setVisible(false);
    }
  }
  const qreal alpha = series->isVisible() ? 1.0 : 0.4;
  for (auto [get, set] : {std::pair{&QLegendMarker::labelBrush, &QLegendMarker::setLabelBrush},
                          std::pair{&QLegendMarker::brush, &QLegendMarker::setBrush}}) {
    QBrush brush = (marker->*get)();
    QColor color = brush.color();
    color.setAlphaF(alpha);
    brush.setColor(color);
    (marker->*set)(brush);
  }
  Rescale();
  ShowProgress();
}

void EnergyPlot::RescaleSteps() {
  const std::vector<Diagnostics>& kept = samples_.Kept();
  const double first = kept.empty() ? 0 : kept.front().step;
  const double last = kept.empty() ? 1 : std::max<double>(kept.back().step, first + 1);
  const std::pair<const QChart*, QValueAxis*> axes[] = {{energyChart_, energySteps_},
                                                        {accelerationChart_, accelerationSteps_}};
  int parts = 5;
  for (const auto& [chart, steps] : axes) parts = std::min(parts, StepParts(chart, steps, last));
  for (const auto& [chart, steps] : axes) SetRoundTicks(steps, first, last, 1, parts);
}

void EnergyPlot::FitTitles() {
  const QString unit =
      energyExponent_ == 0 ? QString() : QString("(\u00D71e%1)").arg(energyExponent_);
  const std::tuple<const QChart*, QValueAxis*, QString, QString> titles[] = {
      {accelerationChart_, accelerationDecades_, "largest", "acceleration"},
      {energyChart_, energyValues_, "energy", unit}};
  for (const auto& [chart, axis, first, second] : titles) {
    const QString oneLine = second.isEmpty() ? first : first + " " + second;
    // The title's own room is a little less than the plot area's height.
    const int needed = QFontMetrics(axis->titleFont()).horizontalAdvance(oneLine) + 2 * BaseMargin;
    const QString title = chart->plotArea().height() >= needed || second.isEmpty()
                              ? oneLine
                              : first + "<br>" + second;
    if (axis->titleText() != title) axis->setTitleText(title);
  }
}

void EnergyPlot::AlignPlotAreas() {
  QChart* const charts[] = {energyChart_, accelerationChart_};
  // Where each plot area would begin at the base margin.
  int natural[2], widest = 0;
  for (int k = 0; k < 2; ++k) {
    natural[k] = qRound(charts[k]->plotArea().left()) - (charts[k]->margins().left() - BaseMargin);
    widest = std::max(widest, natural[k]);
  }
  for (int k = 0; k < 2; ++k) {
    QMargins margins = charts[k]->margins();
    const int left = BaseMargin + widest - natural[k];
    if (margins.left() == left) continue;
    margins.setLeft(left);
    charts[k]->setMargins(margins);
  }
}

int EnergyPlot::EnergyExponent() const {
  long double largest = 0;
  const QLineSeries* const energies[] = {kinetic_, potential_, total_};
  const bool none = std::none_of(std::begin(energies), std::end(energies),
                                 [](const QLineSeries* s) { return s->isVisible(); });
  for (int k = 0; any_ && k < 3; ++k)
    if (none || energies[k]->isVisible())
      largest = std::max({largest, fabsl(low_[k]), fabsl(high_[k])});
  if (!(largest > 0) || (largest >= 1e-4L && largest < 1e9L)) return 0;
  return 3 * static_cast<int>(std::floor(static_cast<double>(log10l(largest)) / 3));
}

void EnergyPlot::Rescale() {
  RescaleSteps();
  // A new unit draws every point again: rare, as the energies' extremes only grow in a run.
  if (const int exponent = EnergyExponent(); exponent != energyExponent_) {
    energyExponent_ = exponent;
    PlotKeptSamples();
    TakePending();
    FitTitles();
  }
  // The energies of the lines shown; with every line hidden, of them all.
  const QLineSeries* const energies[] = {kinetic_, potential_, total_};
  const bool none = std::none_of(std::begin(energies), std::end(energies),
                                 [](const QLineSeries* s) { return s->isVisible(); });
  double lowest = 0, highest = 0;
  for (int k = 0, taken = 0; any_ && k < 3; ++k) {
    if (!none && !energies[k]->isVisible()) continue;
    lowest = taken ? std::min(lowest, Scaled(low_[k])) : Scaled(low_[k]);
    highest = taken++ ? std::max(highest, Scaled(high_[k])) : Scaled(high_[k]);
  }
  // Energies all 0 (a single taon, or taons at rest far apart) lie in the middle of [-1, 1]:
  // an axis of 1e-12 either side said they were tiny, and in German 1E-12 beside the decades' 1e.
  const double floor = lowest == 0 && highest == 0 ? 1 : 1e-12;
  const double margin =
      any_ ? std::max({(highest - lowest) * 0.05, std::max(-lowest, highest) * 1e-6, floor}) : 1;
  const double low = any_ ? lowest - margin : -1, high = any_ ? highest + margin : 1;
  SetRoundTicks(energyValues_, low, high, (high - low) * 1e-6,
                ValueParts(energyChart_, energyValues_), true);
  const QString format = EnergyLabelFormat(low, high, energyValues_->tickInterval());
  if (energyValues_->labelFormat() != format) energyValues_->setLabelFormat(format);
  // Whole decades, so that the axis always names two powers of ten; over many decades a label
  // every few of them, which leaves the labels room to be read, and a minor tick at each decade.
  int lowExponent = -3, highExponent = 0;
  if (anyAcceleration_) {
    lowExponent = static_cast<int>(std::floor(lowAcceleration_));
    highExponent = std::max(static_cast<int>(std::ceil(highAcceleration_)), lowExponent + 1);
  }
  const int every =
      std::max(1, (highExponent - lowExponent + MaxDecadeLabels - 1) / MaxDecadeLabels);
  lowExponent = every * static_cast<int>(std::floor(lowExponent / static_cast<double>(every)));
  highExponent = every * static_cast<int>(std::ceil(highExponent / static_cast<double>(every)));
  // Exponents of a thousand and more, of extended values beyond the doubles, would be grouped as
  // the chart groups its numbers: 1e4,000, or 1e4.000, which reads as 1e4, where a dot groups.
  // Both charts then write their numbers ungrouped, so that their step axes still read alike.
  QLocale locale;
  if (std::max(std::abs(lowExponent), std::abs(highExponent)) >= 1000)
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  for (QChart* chart : {energyChart_, accelerationChart_})
    if (chart->locale() != locale) chart->setLocale(locale);
  // Each change lays the axis out again: only what changed is set.
  QValueAxis* const axis = accelerationDecades_;
  if (axis->min() != lowExponent || axis->max() != highExponent)
    axis->setRange(lowExponent, highExponent);
  if (axis->tickType() != QValueAxis::TicksDynamic || axis->tickAnchor() != 0 ||
      axis->tickInterval() != every) {
    axis->setTickAnchor(0);
    axis->setTickInterval(every);
    axis->setTickType(QValueAxis::TicksDynamic);
  }
  if (axis->minorTickCount() != every - 1) axis->setMinorTickCount(every - 1);
}
