// The energy plot window: its two charts with their series and axes, its buttons and progress
// line, and how they are laid out and wired.
#include "ui/energy_plot.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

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

// A plain widget is a pane to a screen reader, also as a window of its own, so the plot was
// read as a part of some other window, and its charts as panes too.
QAccessibleInterface* PlotInterface(const QString&, QObject* object) {
  if (auto* plot = dynamic_cast<EnergyPlot*>(object))
    return new QAccessibleWidget(plot, QAccessible::Window);
  auto* view = qobject_cast<QChartView*>(object);
  if (view && dynamic_cast<EnergyPlot*>(view->parent()))
    return new QAccessibleWidget(view, QAccessible::Chart);
  return nullptr;
}

}  // namespace

EnergyPlot::EnergyPlot(QWidget* parent) : QWidget(parent, Qt::Window) {
  static const bool installed = [] {
    QAccessible::installFactory(PlotInterface);
    return true;
  }();
  (void)installed;
  setObjectName("EnergyPlot");
  setWindowTitle("Energy Plot");
  resize(640, 520);
  setMinimumWidth(NarrowestWidth);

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
  // Enter on a button tabbed to presses it, as in a dialog: left to the plot, that Enter is the
  // window's and starts a run. A click leaves the keys where they were, so that Enter after it
  // is the window's still.
  for (QPushButton* button : {saveData, savePicture}) {
    button->setAutoDefault(true);
    button->setFocusPolicy(Qt::TabFocus);
  }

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
  // Drawn charts: a screen reader learns what they show only from their names.
  energyView->setAccessibleName("Energies by step: kinetic, potential and total");
  accelerationView->setAccessibleName("Largest acceleration by step");
  for (QChartView* view : {energyView, accelerationView})
    view->setAccessibleDescription("Save Data... writes the plotted numbers to a file");
  for (QChart* chart : {energies, accelerations})
    chart->setMargins(QMargins(BaseMargin, BaseMargin, BaseMargin, BaseMargin));
  // Shorter, a chart is its legend and labels over a plot area of a few pixels, and the window
  // shrunk to nothing hides the line under the charts and cuts the buttons.
  energyView->setMinimumHeight(MinEnergyChartHeight);
  accelerationView->setMinimumHeight(MinAccelerationChartHeight);
  layout->addWidget(energyView, 1);
  layout->addWidget(accelerationView, 1);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
  // The keys go to the plot itself as it opens, not to the first button, where Enter would be
  // Save Data... and not the window's; the charts take none, so that Tab goes to the buttons.
  for (QChartView* view : {energyView, accelerationView}) view->setFocusPolicy(Qt::NoFocus);
  setFocusPolicy(Qt::ClickFocus);
  setFocus();
  flush_ = new QTimer(this);
  flush_->setSingleShot(true);
  flush_->setInterval(RedrawMs);
  connect(flush_, &QTimer::timeout, this, [this] { Flush(); });
  for (QChart* chart : {energies, accelerations})
    connect(chart, &QChart::plotAreaChanged, this, [this] {
      FitTitles();
      AlignPlotAreas();
      // A taller chart takes more energy labels.
      Rescale();
    });
  clock_.start();
  Clear();
}

void EnergyPlot::FitProgress() {
  const QMargins margins = layout()->contentsMargins();
  const int height =
      progress_->text().isEmpty()
          ? 0
          : progress_->heightForWidth(contentsRect().width() - margins.left() - margins.right());
  if (progress_->minimumHeight() != height) progress_->setMinimumHeight(height);
}

void EnergyPlot::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitProgress();
}

void EnergyPlot::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Minimised, it is still shown, and samples on.
  if (!event->spontaneous()) samples_.Break();
}
