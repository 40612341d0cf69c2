// The energy plot: kinetic, potential and total energy against the step count, and the
// largest acceleration on a scale of decades, beside the main window while a run goes on.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "session/person.h"
#include "session/plot_samples.h"
#include "simulation/diagnostics.h"
#include "ui/window_person.h"

class QChart;
class QHideEvent;
class QLabel;
class QLegendMarker;
class QLineSeries;
class QPushButton;
class QResizeEvent;
class QValueAxis;

class EnergyPlot : public QWidget {
 public:
  explicit EnergyPlot(QWidget* parent = nullptr);
  // Narrower, its legend and axis labels no longer fit: at 320 the legend read "potentia…".
  static constexpr int NarrowestWidth = 360;
  // The charts' least heights: room for the legend, the step axis and a plot area as tall as
  // the value axis's title, which Qt cuts to "ene…" in a shorter one.
  static constexpr int MinEnergyChartHeight = 200, MinAccelerationChartHeight = 170;
  // The charts take in new samples at most this often: each redraw lays out both charts and
  // their labels again, which in a run costs the run loop's time.
  static constexpr int RedrawMs = 500;

  // The samples kept, at most this many (PlotSamples).
  static constexpr std::size_t MaxSamples = PlotSamples::MaxSamples;

  // Offers a sample, kept as PlotSamples::Offer keeps it. A sample that is not valid has no
  // point and is counted under the charts. A kept sample is where no rate starts: what follows
  // it is not yet a run.
  void Append(const Diagnostics& d, bool keep = false);
  // The threads the run's steps take, said beside the rate from the next sample on.
  void SetThreads(int threads) { threads_ = threads; }
  void Clear();
  const std::vector<Diagnostics>& Samples() const { return samples_.Kept(); }

  // The files the saves write, chosen through the person who asks in the plot's own dialogs
  // (Session::ChoosePlotDataFile, ChoosePlotPictureFile); nothing when cancelled, and nothing
  // saved while unset.
  std::function<std::optional<std::string>(Person&)> ChooseDataFile, ChoosePictureFile;

  // Both write to the file chosen; a name refused or a write error is shown and leaves no half
  // file.
  void SaveDataClick();
  void SavePictureClick();

  // The series as CSV: the header and a row per sample.
  std::string DataAsCsv() const { return samples_.AsCsv(); }

 private:
  // Around each chart, in pixels; the left one grows to line the plot areas up.
  static constexpr int BaseMargin = 4;
  // The largest energy drawn: two of opposite sign beyond it, with the axis's margin, span more
  // than a double holds, and Qt leaves such an axis as it was, without the points.
  static constexpr double DrawnEnergyLimit = 8e307;

  void Rescale();
  // The line of the legend entry hidden or shown again.
  void ToggleLine(QLegendMarker* marker);
  // The step axes, one above the other with the same ticks, as many as their labels have room
  // for in the charts' width: a step is read off both at one place.
  void RescaleSteps();
  // The chart whose value labels are narrower takes the difference as margin, so that both plot
  // areas begin at one x.
  void AlignPlotAreas();
  // The value axes' titles in one line where the plot area is tall enough for them, else in
  // two: Qt cuts a title longer than its axis to "largest accelerat…" or "energy (×1e-…".
  void FitTitles();
  // `begins`: the sample begins a stretch after steps not sampled, which its lines leave open.
  void AddPoints(const Diagnostics& d, bool begins);
  // A point of line `line` (K, Φ, the total, the acceleration) for the charts' next redraw.
  void AddPoint(int line, QPointF point);
  // The series line `line` draws its next stretch in: the colour, and the visibility, of the
  // first one, and no legend entry of its own.
  QLineSeries* NewStretch(int line);
  // The power of ten the energy axis counts in for the lines shown: 0, or a multiple of three
  // that brings energies below 1e-4 or from 1e9 on to between 1 and 1000. Qt's value axis draws
  // wrong heights for values below about 1e-12, and its labels then read 1e-13 or 1E-13.
  int EnergyExponent() const;
  // The energy in the axis's unit, as the chart draws it.
  double Scaled(long double energy) const;
  // Empties the series and the points not yet drawn.
  void ClearCharts();
  // The charts laid out afresh from every sample kept.
  void PlotKeptSamples();
  // The points gathered go into their series.
  void TakePending();
  // The points gathered since the charts were last drawn go into their series: a chart redraws
  // whole at every change, so it changes at most a few times a second.
  void Flush();
  // The step of the latest sample offered and the steps a second since the one shown before.
  void ShowProgress();
  // The line under the charts keeps the height its text needs at the window's width: the
  // window's least height counted it at a width of some 80 letters, and the charts covered it.
  void FitProgress();
  void resizeEvent(QResizeEvent* event) override;
  // Closed, it samples nothing: the steps run meanwhile are a gap.
  void hideEvent(QHideEvent* event) override;

  PlotSamples samples_;
  QChart* energyChart_;
  QChart* accelerationChart_;
  QLineSeries* kinetic_;
  QLineSeries* potential_;
  QLineSeries* total_;
  QLineSeries* acceleration_;
  QValueAxis* energySteps_;
  QValueAxis* energyValues_;
  QValueAxis* accelerationSteps_;
  QValueAxis* accelerationDecades_;                    // log10 of the accelerations
  long double low_[3] = {}, high_[3] = {};             // of K, Φ and the total
  int energyExponent_ = 0;                             // the energy axis's unit: 10^energyExponent_
  double lowAcceleration_ = 0, highAcceleration_ = 0;  // decades
  bool any_ = false, anyAcceleration_ = false;
  // Samples drawn without their energies, beyond DrawnEnergyLimit or not numbers, and
  // without their largest acceleration, 0 (a single taon's), infinite or not a number: the line
  // under the charts says so, or a chart would stand empty without a word.
  std::size_t undrawn_ = 0, undrawnAccelerations_ = 0;
  // Samples with an energy too small for a double, drawn as 0: the line at 0 is not theirs.
  std::size_t flattened_ = 0;
  // Of each line, the points gathered since the last redraw, in runs: the first goes on the line's
  // last stretch; one that is `apart` begins a stretch of its own.
  struct PendingRun {
    bool apart;
    QList<QPointF> points;
  };
  std::vector<PendingRun> pending_[4];
  // Of each line, the series after the first one, a stretch each, and whether it has a point
  // drawn or pending, and whether its next point begins a stretch.
  std::vector<QLineSeries*> stretches_[4];
  bool hasPoint_[4] = {}, breakDue_[4] = {};
  QTimer* flush_;
  QLabel* progress_;
  int latestStep_ = 0, rateStep_ = 0;  // the latest offer's step, and the one shown before
  qint64 latestNs_ = 0, rateNs_ = -1;  // when they were offered, on clock_; -1: no rate from it
  bool latestKept_ = false;            // whether the latest offer was to be kept
  // Whether the line shows the latest offer: drawn again (for a picture), it says what it said.
  bool latestShown_ = false;
  QString progressHead_;  // the step and rate said for the latest offer
  qint64 runRate_ = -1;   // the steps a second shown last, of a run's stretch; -1: none
  // The stretch from the latest kept offer (a run's start) to the last offer after it, not kept:
  // a run shorter than a redraw shows its rate from these at its end.
  int stretchStep_ = 0, stretchEndStep_ = 0;
  qint64 stretchNs_ = -1, stretchEndNs_ = -1;
  qint64 stretchRate_ = -1;  // of the stretch that the latest kept offer ended; -1: none
  int threads_ = 0;          // 0: not said
  QElapsedTimer clock_;
  // Asks for the saves' files over the plot.
  WindowPerson person_{this, [] {}};
};
