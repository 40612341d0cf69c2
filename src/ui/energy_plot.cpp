// The energy plot: kinetic, potential and total energy against the step count, and the
// largest acceleration on a scale of decades, beside the main window while a run goes on.
#include "ui/energy_plot.h"

#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "image/picture_files.h"
#include "model/file_io.h"
#include "ui/seams.h"
#include "ui/text.h"

namespace {

QLineSeries* AddSeries(QChart* chart, const QString& name) {
  auto* series = new QLineSeries(chart);
  series->setName(name);
  chart->addSeries(series);
  return series;
}

template <class Axis>
Axis* Attach(QChart* chart, Axis* axis, Qt::Alignment where, const QString& title) {
  axis->setTitleText(title);
  chart->addAxis(axis, where);
  for (QAbstractSeries* s : chart->series()) s->attachAxis(axis);
  return axis;
}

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
void SetRoundTicks(QValueAxis* axis, double low, double high, double atLeast, int parts = 5) {
  const bool round = std::isfinite(high - low) && high > low;
  const double interval = round ? NiceInterval(high - low, atLeast, parts) : 0;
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
  const int label =
      QFontMetrics(axis->labelsFont()).horizontalAdvance(QLocale().toString(last, 'f', 0) + "00");
  if (!(width > 0) || label <= 0) return 5;
  return std::clamp(static_cast<int>(width / label), 1, 5);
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

// Around each chart, in pixels; the left one grows to line the plot areas up.
constexpr int BaseMargin = 4;

// More labels than this on the acceleration axis do not fit its height.
constexpr int MaxDecadeLabels = 6;

// Where a write fails, the error box says so and the old file stays.
void WriteOrShow(QWidget* parent, const QString& name, const QByteArray& bytes) {
  try {
    WriteFileAtomically(FromQt(name), std::string_view(bytes.constData(), bytes.size()));
  } catch (const std::exception& e) {
    Seams().ShowError(parent, ToQt(e.what()));
  }
}

}  // namespace

EnergyPlot::EnergyPlot(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("EnergyPlot");
  setWindowTitle("Energy Plot");
  resize(640, 520);

  auto* energies = energyChart_ = new QChart;
  // Numbers as the rest of the window writes them: 200,000 steps, or 200.000 where that is the
  // custom.
  energies->setLocalizeNumbers(true);
  kinetic_ = AddSeries(energies, "kinetic K");
  potential_ = AddSeries(energies, "potential \u03A6");
  total_ = AddSeries(energies, "total K + \u03A6");
  energySteps_ = Attach(energies, new QValueAxis, Qt::AlignBottom, "step");
  energySteps_->setLabelFormat("%.0f");
  energyValues_ = Attach(energies, new QValueAxis, Qt::AlignLeft, "energy");
  // Its labels are as long as they need to be; the chart makes room for them.
  energyValues_->setTruncateLabels(false);
  // A click on a legend entry hides its line or shows it again, and the axis spans the lines
  // shown: without Φ, K's swings show; without both, the total's drift.
  for (QLegendMarker* marker : energies->legend()->markers())
    connect(marker, &QLegendMarker::clicked, this, [this, marker] { ToggleLine(marker); });

  auto* accelerations = accelerationChart_ = new QChart;
  accelerations->setLocalizeNumbers(true);
  acceleration_ = AddSeries(accelerations, "largest acceleration");
  accelerationSteps_ = Attach(accelerations, new QValueAxis, Qt::AlignBottom, "step");
  accelerationSteps_->setLabelFormat("%.0f");
  accelerations->legend()->hide();
  // The decades of the accelerations on a plain axis: Qt's logarithmic axis loses its ticks
  // and labels below about 1e-12, where a run that settles spends most of its time.
  accelerationDecades_ =
      Attach(accelerations, new QValueAxis, Qt::AlignLeft, "largest acceleration");
  accelerationDecades_->setLabelFormat("1e%.0f");

  auto* saveData = new QPushButton("Save Data...", this);
  saveData->setObjectName("SaveData");
  connect(saveData, &QPushButton::clicked, this, [this] { SaveDataClick(); });
  auto* savePicture = new QPushButton("Save Picture...", this);
  savePicture->setObjectName("SavePicture");
  connect(savePicture, &QPushButton::clicked, this, [this] { SavePictureClick(); });

  // The run's step count goes on here while "Time:" keeps what it showed.
  progress_ = new QLabel(this);
  progress_->setObjectName("Progress");
  // A row of its own, the width of the window, and wrapped where even that is too narrow: a line
  // that asked for more would widen the window past the screen's edge beside the main one.
  progress_->setWordWrap(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveData);
  buttons->addWidget(savePicture);
  auto* layout = new QVBoxLayout(this);
  auto* energyView = new QChartView(energies, this);
  energyView->setObjectName("EnergyChart");
  auto* accelerationView = new QChartView(accelerations, this);
  accelerationView->setObjectName("AccelerationChart");
  for (QChart* chart : {energies, accelerations})
    chart->setMargins(QMargins(BaseMargin, BaseMargin, BaseMargin, BaseMargin));
  layout->addWidget(energyView, 1);
  layout->addWidget(accelerationView, 1);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
  flush_ = new QTimer(this);
  flush_->setSingleShot(true);
  flush_->setInterval(RedrawMs);
  connect(flush_, &QTimer::timeout, this, [this] { Flush(); });
  for (QChart* chart : {energies, accelerations})
    connect(chart, &QChart::plotAreaChanged, this, [this] {
      AlignPlotAreas();
      RescaleSteps();
    });
  clock_.start();
  Clear();
}

void EnergyPlot::Append(const Diagnostics& d, bool keep) {
  latestStep_ = d.step;
  latestNs_ = clock_.nsecsElapsed();
  latestKept_ = keep;
  if (!flush_->isActive()) flush_->start();
  if (offers_++ % stride_ != 0 && !keep) return;
  if (samples_.size() >= MaxSamples) Thin();
  samples_.push_back(d);
  AddPoints(d);
}

void EnergyPlot::AddPoints(const Diagnostics& d) {
  if (!d.valid) return;
  const double step = d.step;
  const double values[] = {static_cast<double>(d.kinetic), static_cast<double>(d.potential),
                           static_cast<double>(d.total)};
  if (std::all_of(std::begin(values), std::end(values),
                  [](double v) { return std::isfinite(v); })) {
    for (int k = 0; k < 3; ++k) {
      pending_[k].append(QPointF(step, values[k]));
      low_[k] = any_ ? std::min(low_[k], values[k]) : values[k];
      high_[k] = any_ ? std::max(high_[k], values[k]) : values[k];
    }
    any_ = true;
  }
  // 0 has no decade: a structure at rest shows no point there. The decade is taken in extended
  // precision, so accelerations beyond the doubles' range still get theirs.
  if (std::isfinite(d.maxAcceleration) && d.maxAcceleration > 0) {
    const double a = static_cast<double>(log10l(d.maxAcceleration));
    pending_[3].append(QPointF(step, a));
    lowAcceleration_ = anyAcceleration_ ? std::min(lowAcceleration_, a) : a;
    highAcceleration_ = anyAcceleration_ ? std::max(highAcceleration_, a) : a;
    anyAcceleration_ = true;
  }
}

void EnergyPlot::Thin() {
  std::vector<Diagnostics> kept;
  kept.reserve(samples_.size() / 2 + 1);
  for (std::size_t k = 0; k < samples_.size(); k += 2) kept.push_back(samples_[k]);
  samples_ = std::move(kept);
  stride_ *= 2;
  ClearCharts();
  for (const Diagnostics& d : samples_) AddPoints(d);
}

void EnergyPlot::ClearCharts() {
  for (QLineSeries* s : {kinetic_, potential_, total_, acceleration_}) s->clear();
  for (auto& points : pending_) points.clear();
  any_ = anyAcceleration_ = false;
}

void EnergyPlot::Flush() {
  QLineSeries* const series[] = {kinetic_, potential_, total_, acceleration_};
  // One replace lays a series out once; an append of a list lays it out again for every point.
  for (int k = 0; k < 4; ++k) {
    if (pending_[k].isEmpty()) continue;
    QList<QPointF> points = series[k]->points();
    points += pending_[k];
    series[k]->replace(points);
    pending_[k].clear();
  }
  // A line of one point shows nothing: the start of a run is a dot until the next sample.
  for (QLineSeries* s : series)
    if (s->pointsVisible() != (s->count() == 1)) s->setPointsVisible(s->count() == 1);
  Rescale();
  ShowProgress();
}

void EnergyPlot::ShowProgress() {
  if (offers_ == 0) {
    progress_->clear();
    return;
  }
  const QLocale locale;
  QString text = "step " + locale.toString(latestStep_);
  // Between the offers, so a run that stopped keeps the rate it ran at; only over an unbroken
  // stretch of a run, not across a pause between two.
  const double seconds = (latestNs_ - rateNs_) / 1e9;
  if (rateNs_ >= 0 && latestStep_ > rateStep_ && seconds > 0 && seconds < 4 * RedrawMs / 1000.0)
    text += QString(" %1 ").arg(QChar(0x00B7)) +
            locale.toString(qRound64((latestStep_ - rateStep_) / seconds)) + " steps/s" +
            (threads_ == 1  ? " on 1 thread"
             : threads_ > 1 ? " on " + locale.toString(threads_) + " threads"
                            : QString());
  rateStep_ = latestStep_;
  rateNs_ = latestKept_ ? -1 : latestNs_;
  if (progress_->text() != text) progress_->setText(text);
}

void EnergyPlot::Clear() {
  rateNs_ = -1;
  dataName_.clear();
  pictureName_.clear();
  samples_.clear();
  stride_ = 1;
  offers_ = 0;
  ClearCharts();
  Rescale();
  ShowProgress();
}

void EnergyPlot::ToggleLine(QLegendMarker* marker) {
  QAbstractSeries* series = marker->series();
  series->setVisible(!series->isVisible());
  // Hiding a line hides its entry too: it stays, paler, to be clicked again.
  marker->setVisible(true);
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
}

void EnergyPlot::RescaleSteps() {
  const double first = samples_.empty() ? 0 : samples_.front().step;
  const double last = samples_.empty() ? 1 : std::max<double>(samples_.back().step, first + 1);
  const std::pair<const QChart*, QValueAxis*> axes[] = {{energyChart_, energySteps_},
                                                        {accelerationChart_, accelerationSteps_}};
  int parts = 5;
  for (const auto& [chart, steps] : axes) parts = std::min(parts, StepParts(chart, steps, last));
  for (const auto& [chart, steps] : axes) SetRoundTicks(steps, first, last, 1, parts);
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

void EnergyPlot::Rescale() {
  RescaleSteps();
  // The energies of the lines shown; with every line hidden, of them all.
  const QLineSeries* const energies[] = {kinetic_, potential_, total_};
  const bool none = std::none_of(std::begin(energies), std::end(energies),
                                 [](const QLineSeries* s) { return s->isVisible(); });
  double lowest = 0, highest = 0;
  for (int k = 0, taken = 0; any_ && k < 3; ++k) {
    if (!none && !energies[k]->isVisible()) continue;
    lowest = taken ? std::min(lowest, low_[k]) : low_[k];
    highest = taken++ ? std::max(highest, high_[k]) : high_[k];
  }
  const double margin =
      any_ ? std::max({(highest - lowest) * 0.05, std::max(-lowest, highest) * 1e-6, 1e-12}) : 1;
  const double low = any_ ? lowest - margin : -1, high = any_ ? highest + margin : 1;
  SetRoundTicks(energyValues_, low, high, (high - low) * 1e-6);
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

QString EnergyPlot::Offered(const QString& chosen, const std::string& ending) const {
  return OfferName ? ToQt(OfferName(FromQt(chosen), ending)) : chosen;
}

std::string EnergyPlot::DataAsCsv() const {
  std::string csv = DiagnosticsCsvHeader() + "\n";
  for (const Diagnostics& d : samples_) csv += DiagnosticsCsvRow(d) + "\n";
  return csv;
}

void EnergyPlot::SaveDataClick() {
  const auto name = Seams().ChooseSaveFile(
      this, {"Comma-separated values (*.csv)|*.csv", "csv", Offered(dataName_, "-energy.csv")});
  if (!name) return;
  dataName_ = *name;
  const std::string csv = DataAsCsv();
  WriteOrShow(this, *name, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
}

void EnergyPlot::SavePictureClick() {
  Flush();
  const auto name = Seams().ChooseSaveFile(
      this, {"PNG pictures (*.png)|*.png", "png", Offered(pictureName_, "-energy.png")});
  if (!name) return;
  pictureName_ = *name;
  try {
    SavePng(grab().toImage(), FromQt(*name));
  } catch (const std::exception& e) {
    Seams().ShowError(this, ToQt(e.what()));
  }
}
