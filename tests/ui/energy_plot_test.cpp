// The energy plot over a long run: a bounded, even spread of samples.
#include "ui/energy_plot.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QTest>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ui/seams.h"

namespace {

Diagnostics SampleAt(int step) {
  Diagnostics d;
  d.step = step;
  d.kinetic = 1 + step % 7;
  d.potential = -2;
  d.total = d.kinetic + d.potential;
  d.maxAcceleration = 1.0L / (1 + step);
  return d;
}

TEST(EnergyPlot, ALongRunKeepsABoundedEvenSpreadFromItsStart) {
  EnergyPlot plot;
  const int offers = 3 * static_cast<int>(EnergyPlot::MaxSamples) + 5;
  for (int step = 0; step < offers; ++step) plot.Append(SampleAt(step));
  const std::vector<Diagnostics>& kept = plot.Samples();
  ASSERT_LE(kept.size(), EnergyPlot::MaxSamples);
  ASSERT_GE(kept.size(), EnergyPlot::MaxSamples / 2);
  EXPECT_EQ(kept.front().step, 0);
  const int spread = kept[1].step - kept[0].step;
  for (std::size_t k = 1; k < kept.size(); ++k)
    ASSERT_EQ(kept[k].step - kept[k - 1].step, spread) << k;
  EXPECT_GE(kept.back().step, offers - spread) << "it reaches the last offers";

  // The state a run stopped at is kept off the spread, too.
  plot.Append(SampleAt(offers), true);
  EXPECT_EQ(plot.Samples().back().step, offers);

  QTest::qWait(EnergyPlot::RedrawMs + 200);
  QChart* energies = plot.findChild<QChartView*>("EnergyChart")->chart();
  for (QAbstractSeries* s : energies->series())
    EXPECT_EQ(static_cast<QLineSeries*>(s)->count(), static_cast<int>(plot.Samples().size()));

  plot.Clear();
  plot.Append(SampleAt(0));
  plot.Append(SampleAt(1));
  EXPECT_EQ(plot.Samples().size(), 2u) << "a cleared plot takes every offer again";
}

// The plot opened again on a step it has, or a run ending on a step just sampled, gives that
// step's newest state instead of a second row of it: the data keeps one row a step, as
// orvendel-sim's report does, and the charts the same points.
TEST(EnergyPlot, ASecondSampleOfAStepReplacesTheFirst) {
  EnergyPlot plot;
  plot.Append(SampleAt(0), true);
  plot.Append(SampleAt(0), true);
  plot.Append(SampleAt(1));
  Diagnostics changed = SampleAt(1);
  changed.potential = -5;
  changed.total = changed.kinetic + changed.potential;
  plot.Append(changed, true);
  ASSERT_EQ(plot.Samples().size(), 2u);
  EXPECT_EQ(plot.Samples()[0].step, 0);
  EXPECT_EQ(plot.Samples()[1].potential, -5);
  const std::string csv = plot.DataAsCsv();
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << csv;
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  QChart* energies = plot.findChild<QChartView*>("EnergyChart")->chart();
  for (QAbstractSeries* s : energies->series()) {
    auto* line = static_cast<QLineSeries*>(s);
    ASSERT_EQ(line->count(), 2) << line->name().toStdString();
    EXPECT_EQ(line->at(1).x(), 1);
  }
  plot.Append(SampleAt(2));
  EXPECT_EQ(plot.Samples().size(), 3u) << "the next step is taken as before";
}

// A step is read off both charts at one place: their plot areas begin at one x and their step
// axes tick alike, however wide the labels of the energies are beside those of the decades.
TEST(EnergyPlot, BothChartsShareTheirStepAxis) {
  EnergyPlot plot;
  plot.resize(EnergyPlot::NarrowestWidth, 500);
  plot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
  for (int step = 0; step <= 30000; step += 100) {
    Diagnostics d = SampleAt(step);
    d.potential = -123456.75 - step;
    d.total = d.kinetic + d.potential;
    plot.Append(d);
  }
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  QChart* charts[2];
  QValueAxis* steps[2];
  int k = 0;
  for (const char* name : {"EnergyChart", "AccelerationChart"}) {
    charts[k] = plot.findChild<QChartView*>(name)->chart();
    steps[k] = static_cast<QValueAxis*>(charts[k]->axes(Qt::Horizontal).at(0));
    ++k;
  }
  EXPECT_NEAR(charts[0]->plotArea().left(), charts[1]->plotArea().left(), 1);
  EXPECT_NEAR(charts[0]->plotArea().right(), charts[1]->plotArea().right(), 1);
  EXPECT_EQ(steps[0]->min(), steps[1]->min());
  EXPECT_EQ(steps[0]->max(), steps[1]->max());
  EXPECT_EQ(steps[0]->tickInterval(), steps[1]->tickInterval());
  EXPECT_EQ(steps[0]->tickAnchor(), steps[1]->tickAnchor());
}

// A pair's kinetic energy swings by a hundredth beside a potential of -1.7: with Φ and the total
// hidden, the axis spans K alone; a second click brings a line and its range back.
TEST(EnergyPlot, AClickOnALegendEntryHidesItsLineAndTheAxisFitsTheRest) {
  EnergyPlot plot;
  for (int step = 0; step <= 400; ++step) {
    Diagnostics d = SampleAt(step);
    d.kinetic = 0.01 + 0.01 * std::sin(step / 20.0);
    d.potential = -1.7 - d.kinetic;
    d.total = d.kinetic + d.potential;
    plot.Append(d);
  }
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  QChart* energies = plot.findChild<QChartView*>("EnergyChart")->chart();
  auto* axis = static_cast<QValueAxis*>(energies->axes(Qt::Vertical).at(0));
  const QList<QLegendMarker*> markers = energies->legend()->markers();
  ASSERT_EQ(markers.size(), 3);
  EXPECT_LT(axis->min(), -1.7);
  emit markers[1]->clicked();  // potential
  emit markers[2]->clicked();  // total
  EXPECT_FALSE(markers[1]->series()->isVisible());
  EXPECT_TRUE(markers[1]->isVisible()) << "the entry stays, to be clicked again";
  EXPECT_GE(axis->min(), -0.001);
  EXPECT_LE(axis->max(), 0.021);
  EXPECT_GT(axis->max(), 0.0199);
  emit markers[1]->clicked();
  EXPECT_TRUE(markers[1]->series()->isVisible());
  EXPECT_LT(axis->min(), -1.7);
}

// K of 1E-300 beside a Φ of -1E300: with Φ and the total hidden, K is drawn in a unit of 1e-300,
// and the hidden lines keep finite points, to be drawn as they were once shown again.
TEST(EnergyPlot, HiddenLinesFarBeyondTheUnitShownKeepFinitePoints) {
  EnergyPlot plot;
  for (int step = 0; step <= 10; ++step) {
    Diagnostics d = SampleAt(step);
    d.kinetic = 1e-300L * (1 + step);
    d.potential = d.total = -1e300L;
    plot.Append(d);
  }
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  QChart* energies = plot.findChild<QChartView*>("EnergyChart")->chart();
  auto* axis = static_cast<QValueAxis*>(energies->axes(Qt::Vertical).at(0));
  const QList<QLegendMarker*> markers = energies->legend()->markers();
  emit markers[1]->clicked();
  emit markers[2]->clicked();
  EXPECT_TRUE(axis->titleText().contains("1e-300")) << axis->titleText().toStdString();
  EXPECT_LE(axis->max(), 12);
  for (QAbstractSeries* s : energies->series())
    for (const QPointF& p : static_cast<QLineSeries*>(s)->points())
      ASSERT_TRUE(std::isfinite(p.y())) << s->name().toStdString();
  emit markers[1]->clicked();
  emit markers[2]->clicked();
  EXPECT_TRUE(axis->titleText().contains("\u00D71e300)")) << axis->titleText().toStdString();
  EXPECT_NEAR(static_cast<QLineSeries*>(energies->series().at(1))->at(0).y(), -1, 1e-12);
}

// K of 1 beside a Φ of -1.7E-4000 draws Φ as 0 and says so; with K hidden, Φ is drawn in its own
// unit and the note goes, to come back with K: the note stayed until the next sample.
TEST(EnergyPlot, TheNoteOfEnergiesDrawnAsZeroFollowsTheLinesShown) {
  EnergyPlot plot;
  auto* progress = plot.findChild<QLabel*>("Progress");
  for (int step = 0; step <= 3; ++step) {
    Diagnostics d = SampleAt(step);
    d.kinetic = 1;
    d.potential = d.total = -1.7e-4000L * (1 + step);
    plot.Append(d, true);
  }
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  ASSERT_TRUE(progress->text().contains("drawn as 0")) << progress->text().toStdString();
  QChart* energies = plot.findChild<QChartView*>("EnergyChart")->chart();
  const QList<QLegendMarker*> markers = energies->legend()->markers();
  emit markers[0]->clicked();
  EXPECT_FALSE(progress->text().contains("drawn as 0")) << progress->text().toStdString();
  EXPECT_TRUE(progress->text().startsWith("step 3")) << progress->text().toStdString();
  emit markers[0]->clicked();
  EXPECT_TRUE(progress->text().contains("drawn as 0")) << progress->text().toStdString();
}

// Energies at rest give the energy axis a tiny tick interval; a Clear then widens the range to
// [-1, 1], which under that interval was billions of ticks: the window hung and grew without end.
TEST(EnergyPlot, AClearAfterARestLaysOutAFewTicks) {
  EnergyPlot plot;
  Diagnostics rest;
  rest.maxAcceleration = 0;
  plot.Append(rest);
  plot.Append(rest);
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  plot.Clear();
  QChart* energies = plot.findChild<QChartView*>("EnergyChart")->chart();
  auto* axis = static_cast<QValueAxis*>(energies->axes(Qt::Vertical).at(0));
  EXPECT_EQ(axis->min(), -1);
  EXPECT_EQ(axis->max(), 1);
  EXPECT_GE(axis->tickInterval(), 0.2);
}

// Over many decades the acceleration axis names every few of them, so its labels stay readable.
TEST(EnergyPlot, ManyDecadesOfAccelerationGetAFewLabels) {
  EnergyPlot plot;
  for (int k = 0; k <= 10; ++k) {
    Diagnostics d = SampleAt(k);
    d.maxAcceleration = std::pow(10.0L, 2 - k);
    plot.Append(d);
  }
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  QChart* chart = plot.findChild<QChartView*>("AccelerationChart")->chart();
  auto* decades = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).at(0));
  EXPECT_LE(decades->min(), -8);
  EXPECT_GE(decades->max(), 2);
  EXPECT_LE((decades->max() - decades->min()) / decades->tickInterval(), 6.0001);
  EXPECT_EQ(decades->tickInterval(), std::round(decades->tickInterval()));
}

// The plot says how far the run is and how fast it goes, whether or not a sample was kept.
TEST(EnergyPlot, SaysTheStepAndTheRate) {
  EnergyPlot plot;
  auto* progress = plot.findChild<QLabel*>("Progress");
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->text(), "");
  for (int step = 0; step <= 3 * static_cast<int>(EnergyPlot::MaxSamples); ++step)
    plot.Append(SampleAt(step));
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  EXPECT_EQ(progress->text(), "step " + QLocale().toString(30000))
      << progress->text().toStdString();
  plot.SetThreads(4);
  plot.Append(SampleAt(30500));
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  EXPECT_TRUE(progress->text().endsWith(" steps/s on 4 threads")) << progress->text().toStdString();
  plot.SetThreads(1);
  // After a kept sample (a run's end, a single step, the plot opened) comes no run time yet: a
  // run started a second later showed a third of its rate.
  plot.Append(SampleAt(30600), true);
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  EXPECT_TRUE(progress->text().endsWith(" steps/s on 1 thread")) << progress->text().toStdString();
  plot.Append(SampleAt(30700));
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  EXPECT_EQ(progress->text(), "step " + QLocale().toString(30700))
      << progress->text().toStdString();
  plot.Clear();
  EXPECT_EQ(progress->text(), "");
}

// The state a run stopped at is sampled only once its fault's message box is closed, which no
// step waits for: a run of some 150,000 steps a second showed "56 steps/s" after its fault.
TEST(EnergyPlot, TheRateAtARunsEndLeavesOutTheWaitForIt) {
  EnergyPlot plot;
  auto* progress = plot.findChild<QLabel*>("Progress");
  plot.Append(SampleAt(0));
  QTest::qWait(EnergyPlot::RedrawMs + 100);
  plot.Append(SampleAt(100000));
  QTest::qWait(EnergyPlot::RedrawMs + 100);
  const QString running = progress->text();
  ASSERT_TRUE(running.endsWith(" steps/s")) << running.toStdString();
  QTest::qWait(1200);  // the message box
  plot.Append(SampleAt(100010), true);
  QTest::qWait(EnergyPlot::RedrawMs + 100);
  const QString stopped = progress->text();
  EXPECT_EQ(stopped.mid(stopped.indexOf(' ', 5)), running.mid(running.indexOf(' ', 5)))
      << stopped.toStdString() << " after " << running.toStdString();
}

// The line under the charts is drawn again for a picture, and says then what it said: the rate of
// a run that had stopped went from it, and from the picture saved.
TEST(EnergyPlot, APictureKeepsTheRateOfTheRunStopped) {
  Seams().ChooseSaveFile = [](QWidget*, const FileChoice&) { return std::nullopt; };
  EnergyPlot plot;
  auto* progress = plot.findChild<QLabel*>("Progress");
  plot.Append(SampleAt(0));
  QTest::qWait(EnergyPlot::RedrawMs + 100);
  plot.Append(SampleAt(100000));
  QTest::qWait(EnergyPlot::RedrawMs + 100);
  plot.Append(SampleAt(100010), true);
  QTest::qWait(EnergyPlot::RedrawMs + 100);
  const QString stopped = progress->text();
  ASSERT_TRUE(stopped.endsWith(" steps/s")) << stopped.toStdString();
  for (int k = 0; k < 2; ++k) {
    plot.SavePictureClick();  // draws what was offered, the dialog cancelled
    EXPECT_EQ(progress->text().toStdString(), stopped.toStdString()) << k;
  }
  plot.Append(SampleAt(100011), true);  // a single step after the run
  QTest::qWait(EnergyPlot::RedrawMs + 100);
  EXPECT_EQ(progress->text().toStdString(), ("step " + QLocale().toString(100011)).toStdString());
  ResetSeams();
}

// A sample whose energies no double holds, from a structure file with a speed of 1E2107, has no
// point on the energy chart: the chart stood empty without a word.
TEST(EnergyPlot, SaysWhenEnergiesAreNotDrawn) {
  Seams().ChooseSaveFile = [](QWidget*, const FileChoice&) { return std::nullopt; };
  EnergyPlot plot;
  auto* progress = plot.findChild<QLabel*>("Progress");
  const long double beyondDoubles[] = {1e4214L, std::numeric_limits<long double>::quiet_NaN(),
                                       -std::numeric_limits<long double>::infinity()};
  int step = 0;
  plot.Append(SampleAt(step++), true);
  plot.SavePictureClick();  // draws what was offered, the dialog cancelled
  EXPECT_FALSE(progress->text().contains("not drawn")) << progress->text().toStdString();
  for (long double kinetic : beyondDoubles) {
    Diagnostics d = SampleAt(step++);
    d.kinetic = kinetic;
    d.total = kinetic;
    plot.Append(d, true);
  }
  plot.SavePictureClick();
  EXPECT_TRUE(progress->text().contains("\n3 samples' energies are not drawn"))
      << progress->text().toStdString();
  plot.Clear();
  plot.Append(SampleAt(0), true);
  plot.SavePictureClick();
  EXPECT_FALSE(progress->text().contains("not drawn")) << progress->text().toStdString();
  ResetSeams();
}

// Energies that doubles hold but whose span does not, a K of 1E308 beside a potential of
// -1.7E308, are not drawn and said so: the energy axis spanned infinity and the chart stood empty,
// without labels, points or a word.
TEST(EnergyPlot, EnergiesWhoseSpanNoDoubleHoldsAreNotDrawn) {
  Seams().ChooseSaveFile = [](QWidget*, const FileChoice&) { return std::nullopt; };
  EnergyPlot plot;
  auto* progress = plot.findChild<QLabel*>("Progress");
  plot.Append(SampleAt(0), true);
  Diagnostics d = SampleAt(1);
  d.kinetic = 1e308L;
  d.potential = -1.7118669590844137921e308L;
  d.total = d.kinetic + d.potential;
  plot.Append(d, true);
  plot.SavePictureClick();  // draws what was offered, the dialog cancelled
  EXPECT_TRUE(progress->text().contains("\n1 sample's energies are not drawn"))
      << progress->text().toStdString();
  QChart* energies = plot.findChild<QChartView*>("EnergyChart")->chart();
  auto* axis = static_cast<QValueAxis*>(energies->axes(Qt::Vertical).at(0));
  EXPECT_TRUE(std::isfinite(axis->max() - axis->min())) << axis->min() << " " << axis->max();
  EXPECT_EQ(static_cast<QLineSeries*>(energies->series().at(0))->count(), 1);
  ResetSeams();
}

// Energies too small for a double, of a structure whose A are 1E-4000, are drawn as 0: the chart
// showed a flat line at 0 without a word. A K of 1 beside them is drawn as it is.
TEST(EnergyPlot, SaysWhenEnergiesAreDrawnAsZero) {
  Seams().ChooseSaveFile = [](QWidget*, const FileChoice&) { return std::nullopt; };
  EnergyPlot plot;
  auto* progress = plot.findChild<QLabel*>("Progress");
  plot.Append(SampleAt(0), true);
  plot.SavePictureClick();  // draws what was offered, the dialog cancelled
  EXPECT_FALSE(progress->text().contains("drawn as 0")) << progress->text().toStdString();
  for (const long double kinetic : {0.0L, 1.0L}) {
    Diagnostics d = SampleAt(plot.Samples().back().step + 1);
    d.kinetic = kinetic;
    d.potential = -1.7e-4000L;
    d.total = d.kinetic + d.potential;
    plot.Append(d, true);
  }
  plot.SavePictureClick();
  EXPECT_TRUE(progress->text().contains("\n2 samples' energies are drawn as 0"))
      << progress->text().toStdString();
  EXPECT_FALSE(progress->text().contains("not drawn")) << progress->text().toStdString();
  QChart* energies = plot.findChild<QChartView*>("EnergyChart")->chart();
  auto* kinetic = static_cast<QLineSeries*>(energies->series().at(0));
  ASSERT_EQ(kinetic->count(), 3);
  EXPECT_EQ(kinetic->at(2).y(), 1);
  plot.Clear();
  plot.Append(SampleAt(0), true);
  plot.SavePictureClick();
  EXPECT_FALSE(progress->text().contains("drawn as 0")) << progress->text().toStdString();
  ResetSeams();
}

// A sample's largest acceleration that is 0 (a single taon, or a lattice whose pulls underflow),
// infinite or not a number has no point on the scale of decades, and a sample
// that met a fault (two taons at one place, a NaN in the file) has neither energies nor
// acceleration: the charts stood empty without a word.
struct UndrawnCase {
  const char* label;
  long double acceleration;
  bool valid;
  int count;               // such samples
  const char* energies;    // the line about them, or "" for none
  const char* largest;     // the line about their accelerations, or "" for none
  int accelerationPoints;  // on the acceleration chart, of the samples and one plain one
};

void PrintTo(const UndrawnCase& c, std::ostream* out) {
  *out << c.label;
}

constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double Infinite = std::numeric_limits<long double>::infinity();

class UndrawnSamples : public testing::TestWithParam<UndrawnCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, UndrawnSamples,
    testing::Values(
        UndrawnCase{"NaN", NaN, true, 1, "",
                    "\n1 sample's largest acceleration is not drawn: 0, infinite or not a "
                    "number (Save Data... has it)",
                    1},
        UndrawnCase{"Infinite", Infinite, true, 2, "",
                    "\n2 samples' largest accelerations are not drawn: 0, infinite or not "
                    "numbers (Save Data... has them)",
                    1},
        UndrawnCase{"Fault", NaN, false, 1, "\n1 sample's energies are not drawn",
                    "\n1 sample's largest acceleration is not drawn", 1},
        UndrawnCase{"Zero", 0, true, 2, "",
                    "\n2 samples' largest accelerations are not drawn: 0, infinite", 1},
        UndrawnCase{"BeyondDoubles", 1e-4000L, true, 2, "", "", 3}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(UndrawnSamples, AreCountedUnderTheCharts) {
  const UndrawnCase& c = GetParam();
  Seams().ChooseSaveFile = [](QWidget*, const FileChoice&) { return std::nullopt; };
  EnergyPlot plot;
  auto* progress = plot.findChild<QLabel*>("Progress");
  plot.Append(SampleAt(0), true);
  for (int k = 1; k <= c.count; ++k) {
    Diagnostics d = SampleAt(k);
    d.maxAcceleration = c.acceleration;
    if (!c.valid) {
      d.potential = d.total = d.rmsAcceleration = NaN;
      d.valid = false;
    }
    plot.Append(d, true);
  }
  plot.SavePictureClick();  // draws what was offered, the dialog cancelled
  const QString text = progress->text();
  for (auto [line, absent] :
       {std::pair{c.energies, "energies are"}, std::pair{c.largest, "acceleration"}}) {
    const bool none = *line == 0;
    EXPECT_TRUE(none ? !text.contains(absent) : text.contains(line)) << text.toStdString();
  }
  QChart* chart = plot.findChild<QChartView*>("AccelerationChart")->chart();
  EXPECT_EQ(static_cast<QLineSeries*>(chart->series().at(0))->count(), c.accelerationPoints);
  plot.Clear();
  plot.Append(SampleAt(0), true);
  plot.SavePictureClick();
  EXPECT_FALSE(progress->text().contains("not drawn")) << progress->text().toStdString();
  ResetSeams();
}

// The acceleration axis names what it shows in full, at the sizes the window opens with and
// when the lines under the charts take room from them: its title was cut to "largest accelerat…".
class PlotOfOneSize : public testing::TestWithParam<QSize> {};

INSTANTIATE_TEST_SUITE_P(Sizes, PlotOfOneSize,
                         testing::Values(QSize(640, 520), QSize(395, 520),
                                         QSize(EnergyPlot::NarrowestWidth, 520), QSize(900, 440)));

TEST_P(PlotOfOneSize, TheAccelerationTitleIsWholeUnderALongNote) {
  Seams().ChooseSaveFile = [](QWidget*, const FileChoice&) { return std::nullopt; };
  EnergyPlot plot;
  plot.resize(GetParam());
  plot.show();
  for (int k = 0; k < 3; ++k) {
    Diagnostics d = SampleAt(k);
    if (k > 0) {
      d.potential = d.total = d.maxAcceleration = NaN;
      d.valid = false;
    }
    plot.Append(d, true);
  }
  plot.SavePictureClick();  // draws what was offered, the dialog cancelled
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  ASSERT_GE(plot.findChild<QLabel*>("Progress")->text().count('\n'), 2);
  QChartView* view = plot.findChild<QChartView*>("AccelerationChart");
  QString title;
  for (QGraphicsItem* item : view->scene()->items())
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
      if (text->toPlainText().contains("largest")) title = text->toPlainText().simplified();
  EXPECT_EQ(title.toStdString(), "largest acceleration")
      << view->height() << " " << view->chart()->plotArea().height();
  ResetSeams();
}

// Whatever the size of the accelerations, the axis spans their decades and names them: Qt's
// logarithmic axis lost its labels and misplaced the line below about 1e-12.
class AccelerationOfOneSize : public testing::TestWithParam<long double> {};

INSTANTIATE_TEST_SUITE_P(Sizes, AccelerationOfOneSize,
                         testing::Values(8.8e-18L, 3e-300L, 1e-4900L, 0.5L, 7e5L));

TEST_P(AccelerationOfOneSize, LiesOnTheAxisBetweenNamedDecades) {
  EnergyPlot plot;
  for (int k = 0; k < 3; ++k) {
    Diagnostics d = SampleAt(k);
    d.maxAcceleration = GetParam() * (1 + k / 100.0L);
    plot.Append(d);
  }
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  QChart* chart = plot.findChild<QChartView*>("AccelerationChart")->chart();
  auto* decades = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).at(0));
  const double a = static_cast<double>(log10l(GetParam()));
  EXPECT_LE(decades->min(), a);
  EXPECT_GE(decades->max(), a + std::log10(1.02));
  EXPECT_EQ(decades->tickType(), QValueAxis::TicksDynamic);
  const QString low =
      QString::asprintf(decades->labelFormat().toLatin1().constData(), decades->min());
  EXPECT_EQ(low, QString("1e%1").arg(decades->min()));
  auto* series = static_cast<QLineSeries*>(chart->series().at(0));
  ASSERT_EQ(series->count(), 3);
  EXPECT_NEAR(series->at(0).y(), a, 1e-9);
}

// Beyond the doubles the decades run into thousands, and the labels name them whole: grouped as
// the chart groups its numbers, 1e-4900 read 1e-4,900, and where a dot groups 1e-4.900.
TEST(EnergyPlot, DecadesInTheThousandsAreNamedWhole) {
  const QLocale saved;
  for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale(QLocale::German, QLocale::Germany)}) {
    QLocale::setDefault(locale);
    for (const long double size : {1e-4900L, 1e4200L}) {
      EnergyPlot plot;
      plot.show();
      for (int k = 0; k < 3; ++k) {
        Diagnostics d = SampleAt(k);
        d.maxAcceleration = size * (1 + k);
        plot.Append(d);
      }
      QTest::qWait(EnergyPlot::RedrawMs + 200);
      QChartView* view = plot.findChild<QChartView*>("AccelerationChart");
      QStringList decades;
      for (QGraphicsItem* item : view->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
          if (text->toPlainText().startsWith("1e")) decades << text->toPlainText();
      const std::string where = locale.name().toStdString() + " " + decades.join(" ").toStdString();
      ASSERT_GE(decades.size(), 2) << where;
      const int near = static_cast<int>(std::lround(log10l(size)));
      for (const QString& label : decades) {
        bool whole = false;
        const int exponent = label.mid(2).toInt(&whole);
        EXPECT_TRUE(whole) << where;
        EXPECT_LE(std::abs(exponent - near), 10) << where;
      }
    }
  }
  QLocale::setDefault(saved);
}

// The plot as it sits beside the main window at its narrowest, after a run whose energies
// hardly change over 200,000 steps: a few taons nearly at rest, whose energies are all close to
// 0, or a large potential that moves in its tenth digit.
struct FlatRun {
  long double kinetic, potential, wobble;
};

class NarrowPlotOfAFlatRun : public testing::TestWithParam<FlatRun> {
 protected:
  void SetUp() override {
    const FlatRun& run = GetParam();
    plot_.resize(EnergyPlot::NarrowestWidth, 520);
    plot_.show();
    for (int k = 0; k <= 100; ++k) {
      Diagnostics d = SampleAt(2000 * k);
      d.kinetic = run.kinetic + run.wobble * (k % 3);
      d.potential = run.potential + run.wobble * (k % 5);
      d.total = d.kinetic + d.potential;
      plot_.Append(d);
    }
    QTest::qWait(EnergyPlot::RedrawMs + 200);
  }
  QValueAxis* Axis(const char* chart, Qt::Orientation o) {
    return static_cast<QValueAxis*>(plot_.findChild<QChartView*>(chart)->chart()->axes(o).at(0));
  }
  EnergyPlot plot_;
};

INSTANTIATE_TEST_SUITE_P(Runs, NarrowPlotOfAFlatRun,
                         testing::Values(FlatRun{1e-10L, -3e-10L, 1e-13L},
                                         FlatRun{1e-9L, -9033.6285025615L, 1e-9L}));

TEST_P(NarrowPlotOfAFlatRun, TheEnergyLabelsAreWholeAndTellTheTicksApart) {
  QValueAxis* axis = Axis("EnergyChart", Qt::Vertical);
  EXPECT_FALSE(axis->labelsTruncated());
  const QString format = axis->labelFormat();
  ASSERT_FALSE(format.isEmpty()) << "Qt's own labels print a fixed number of decimals";
  const double first = std::ceil(axis->min() / axis->tickInterval()) * axis->tickInterval();
  const QString a = QString::asprintf(format.toLatin1().constData(), first);
  const QString b = QString::asprintf(format.toLatin1().constData(), first + axis->tickInterval());
  EXPECT_NE(a, b) << format.toStdString();
}

TEST_P(NarrowPlotOfAFlatRun, TheStepLabelsLeaveRoomBetweenThem) {
  for (const char* chart : {"EnergyChart", "AccelerationChart"}) {
    QValueAxis* axis = Axis(chart, Qt::Horizontal);
    const double width = plot_.findChild<QChartView*>(chart)->chart()->plotArea().width();
    const double pixelsPerTick = axis->tickInterval() * width / (axis->max() - axis->min());
    const int label = QFontMetrics(axis->labelsFont()).horizontalAdvance("200000");
    EXPECT_GT(pixelsPerTick, label) << chart;
  }
}

// The energies of a structure whose A are tiny, or huge, fill the chart in a unit the axis names:
// below about 1e-12 Qt's axis drew them as a flat line at 0, under labels of 1e-12, and below
// 4.9E-324 they were all 0.
struct EnergySize {
  long double size;
  int exponent;  // of the axis's unit
};

void PrintTo(const EnergySize& c, std::ostream* out) {
  *out << static_cast<double>(log10l(c.size));
}

class EnergiesOfOneSize : public testing::TestWithParam<EnergySize> {};

INSTANTIATE_TEST_SUITE_P(Sizes, EnergiesOfOneSize,
                         testing::Values(EnergySize{1.7e-14L, -15}, EnergySize{3e-300L, -300},
                                         EnergySize{2e-4000L, -4002}, EnergySize{4.2e11L, 9},
                                         EnergySize{1.7L, 0}, EnergySize{2e-4L, 0}));

TEST_P(EnergiesOfOneSize, FillTheChartInTheUnitItNames) {
  const EnergySize& c = GetParam();
  EnergyPlot plot;
  plot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
  for (int k = 0; k <= 10; ++k) {
    Diagnostics d = SampleAt(k);
    d.kinetic = c.size * k / 10;
    d.potential = -c.size;
    d.total = d.kinetic + d.potential;
    plot.Append(d);
  }
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  QChart* energies = plot.findChild<QChartView*>("EnergyChart")->chart();
  auto* axis = static_cast<QValueAxis*>(energies->axes(Qt::Vertical).at(0));
  const QString title = axis->titleText();
  if (c.exponent == 0)
    EXPECT_EQ(title.toStdString(), "energy");
  else
    EXPECT_TRUE(title.contains(QString("\u00D71e%1)").arg(c.exponent))) << title.toStdString();
  // K from 0 to the size, Φ at minus the size: a line at the foot, one from the middle up.
  auto* kinetic = static_cast<QLineSeries*>(energies->series().at(0));
  auto* potential = static_cast<QLineSeries*>(energies->series().at(1));
  ASSERT_EQ(kinetic->count(), 11);
  const double height = energies->plotArea().height();
  const double low = energies->mapToPosition(potential->at(0), potential).y();
  const double middle = energies->mapToPosition(kinetic->at(0), kinetic).y();
  const double high = energies->mapToPosition(kinetic->at(10), kinetic).y();
  EXPECT_NEAR(low - middle, height * 0.45, height * 0.05) << axis->min() << " " << axis->max();
  EXPECT_NEAR(middle - high, height * 0.45, height * 0.05) << axis->min() << " " << axis->max();
  EXPECT_FALSE(plot.findChild<QLabel*>("Progress")->text().contains("drawn as 0"));
  // The data keeps the energies as they are.
  EXPECT_EQ(plot.Samples().back().potential, -c.size);
}

// The energy axis's labels are plain numbers in either language, its unit written as the
// decades of the acceleration axis: German labels read 1E-12 beside 1e-12.
TEST(EnergyPlot, EnergyLabelsAndDecadesWriteTheirPowersAlike) {
  const QLocale saved;
  for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale(QLocale::German, QLocale::Germany)}) {
    QLocale::setDefault(locale);
    for (const long double size : {1.7e-13L, 3e20L}) {
      EnergyPlot plot;
      plot.show();
      for (int k = 0; k < 3; ++k) {
        Diagnostics d = SampleAt(k);
        d.kinetic = size * (1 + k);
        d.potential = -size;
        d.total = d.kinetic + d.potential;
        plot.Append(d);
      }
      QTest::qWait(EnergyPlot::RedrawMs + 200);
      QChart* chart = plot.findChild<QChartView*>("EnergyChart")->chart();
      auto* axis = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).at(0));
      const int exponent =
          static_cast<int>(std::floor(std::log10(static_cast<double>(size)) / 3)) * 3;
      EXPECT_TRUE(axis->titleText().contains(QString("1e%1").arg(exponent)))
          << axis->titleText().toStdString();
      QStringList labels;
      for (QGraphicsItem* item : plot.findChild<QChartView*>("EnergyChart")->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
          labels << text->toPlainText();
      const std::string where = locale.name().toStdString() + " " + labels.join("|").toStdString();
      int numbers = 0;
      for (const QString& label : labels) {
        if (label.contains("energy") || label == "step" || label.contains(" K")) continue;
        if (label.contains("\u03A6")) continue;
        bool number = false;
        locale.toDouble(label, &number);
        if (!number) continue;  // a step's label grouped
        ++numbers;
        EXPECT_FALSE(label.contains('e') || label.contains('E')) << where;
      }
      EXPECT_GE(numbers, 3) << where;
    }
  }
  QLocale::setDefault(saved);
}

// A single taon's energies are all 0: the axis spans [-1, 1], not 1e-12 either side of them.
TEST(EnergyPlot, EnergiesAllZeroLieOnAPlainAxis) {
  EnergyPlot plot;
  for (int k = 0; k < 3; ++k) {
    Diagnostics d = SampleAt(k);
    d.kinetic = d.potential = d.total = 0;
    d.maxAcceleration = 0;
    plot.Append(d);
  }
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  QChart* chart = plot.findChild<QChartView*>("EnergyChart")->chart();
  auto* axis = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).at(0));
  EXPECT_EQ(axis->min(), -1);
  EXPECT_EQ(axis->max(), 1);
  EXPECT_EQ(axis->titleText().toStdString(), "energy");
}

// A tall window gives the energy axis more labels: five parts, rounded to a tick of 2, showed
// only 2 and 4 over energies from 0.3 to 5.2 in a window as high as the screen.
TEST(EnergyPlot, ATallWindowShowsMoreEnergyLabels) {
  EnergyPlot plot;
  plot.resize(640, 1000);
  plot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
  for (int k = 0; k <= 10; ++k) {
    Diagnostics d = SampleAt(k);
    d.kinetic = d.potential = 0.3 + 0.49 * k;
    d.total = 5.2 - 0.49 * k;
    plot.Append(d);
  }
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  QChart* chart = plot.findChild<QChartView*>("EnergyChart")->chart();
  auto* axis = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).at(0));
  const double interval = axis->tickInterval();
  const int ticks =
      static_cast<int>(std::floor(axis->max() / interval) - std::ceil(axis->min() / interval)) + 1;
  EXPECT_GE(ticks, 5) << axis->min() << " " << axis->max() << " " << interval;
  const double pitch = chart->plotArea().height() * interval / (axis->max() - axis->min());
  EXPECT_GE(pitch, QFontMetrics(axis->labelsFont()).height()) << "the labels stay apart";
}

// At the size the window opens with, the energies of a lattice, from -9200 to 500, had the labels
// 0 and -5000 only; and at its least size, those of a pair.
struct LabelledRange {
  int height;
  double low, high;
};

void PrintTo(const LabelledRange& c, std::ostream* out) {
  *out << c.height << " high, " << c.low << " to " << c.high;
}

class EnergyLabelsOfOneRange : public testing::TestWithParam<LabelledRange> {};

INSTANTIATE_TEST_SUITE_P(Ranges, EnergyLabelsOfOneRange,
                         testing::Values(LabelledRange{520, -9200, 500},
                                         LabelledRange{520, -1.72, 0.011},
                                         LabelledRange{1, -9200, 500}, LabelledRange{1, 0.3, 5.2}));

TEST_P(EnergyLabelsOfOneRange, AreThreeAtLeast) {
  const LabelledRange& c = GetParam();
  EnergyPlot plot;
  plot.resize(640, c.height);
  plot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
  for (int k = 0; k <= 10; ++k) {
    Diagnostics d = SampleAt(k);
    d.kinetic = c.high - (c.high - c.low) * k / 20;
    d.potential = c.low + (c.high - c.low) * k / 20;
    d.total = (c.low + c.high) / 2;
    plot.Append(d);
  }
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  QChart* chart = plot.findChild<QChartView*>("EnergyChart")->chart();
  auto* axis = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).at(0));
  const double interval = axis->tickInterval();
  const double ticks = std::floor(axis->max() / interval) - std::ceil(axis->min() / interval) + 1;
  EXPECT_GE(ticks, 3) << axis->min() << " " << axis->max() << " " << interval;
  const double pitch = chart->plotArea().height() * interval / (axis->max() - axis->min());
  EXPECT_GE(pitch, QFontMetrics(axis->labelsFont()).height()) << "the labels stay apart";
}

// Shrunk as far as it goes, the window keeps its charts readable, the lines under them whole and
// its buttons in sight: it went down to nothing, the line and the buttons cut off.
TEST(EnergyPlot, ShrunkItKeepsItsChartsNotesAndButtons) {
  Seams().ChooseSaveFile = [](QWidget*, const FileChoice&) { return std::nullopt; };
  EnergyPlot plot;
  plot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
  for (int k = 0; k < 3; ++k) {
    Diagnostics d = SampleAt(k);
    if (k > 0) {
      d.potential = d.total = d.maxAcceleration = NaN;
      d.valid = false;
    }
    plot.Append(d, true);
  }
  plot.SavePictureClick();  // draws what was offered, the dialog cancelled
  plot.resize(1, 1);
  QTest::qWait(100);
  EXPECT_GE(plot.width(), EnergyPlot::NarrowestWidth);
  auto* progress = plot.findChild<QLabel*>("Progress");
  ASSERT_GE(progress->text().count('\n'), 2);
  EXPECT_GE(progress->height(), progress->heightForWidth(progress->width()))
      << progress->text().toStdString();
  EXPECT_GE(progress->geometry().top(),
            plot.findChild<QWidget*>("AccelerationChart")->geometry().bottom())
      << "the charts leave the lines under them uncovered";
  for (const char* name : {"EnergyChart", "AccelerationChart"}) {
    QChartView* view = plot.findChild<QChartView*>(name);
    EXPECT_GE(view->chart()->plotArea().height(), 40) << name;
    // Qt cuts a legend entry, a title or a label that has no room to "potentia..." or "…".
    for (QGraphicsItem* item : view->scene()->items())
      if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) {
        EXPECT_FALSE(text->toPlainText().contains(QChar(0x2026)) ||
                     text->toPlainText().contains("..."))
            << name << " " << text->toPlainText().toStdString();
      }
  }
  for (const char* name : {"SaveData", "SavePicture"}) {
    const QWidget* button = plot.findChild<QWidget*>(name);
    EXPECT_LE(button->geometry().bottom(), plot.height()) << name;
    EXPECT_GE(button->geometry().top(), progress->geometry().bottom()) << name;
  }
  ResetSeams();
}

// The points of the series named `name` in `chart`, one list a series.
std::vector<QList<QPointF>> Stretches(QChart* chart, const QString& name) {
  std::vector<QList<QPointF>> stretches;
  for (QAbstractSeries* s : chart->series())
    if (s->name() == name) stretches.push_back(static_cast<QLineSeries*>(s)->points());
  return stretches;
}

// Closed from step 10 to step 50 of a run: every line of both charts leaves that gap open, laid
// out afresh in another unit too, where it joined 10 to 50 in a straight line. Each line keeps
// one colour, one legend entry and one click that hides it whole; the data a row a sample.
TEST(EnergyPlot, StepsRunWhileItWasClosedLeaveAGapInEveryLine) {
  EnergyPlot plot;
  plot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
  for (int step = 0; step <= 10; ++step) plot.Append(SampleAt(step), step == 0);
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  plot.close();
  plot.show();
  for (int step = 50; step <= 60; ++step) plot.Append(SampleAt(step), step == 50);
  QChart* energies = plot.findChild<QChartView*>("EnergyChart")->chart();
  QChart* accelerations = plot.findChild<QChartView*>("AccelerationChart")->chart();
  const auto expectGap = [&] {
    QTest::qWait(EnergyPlot::RedrawMs + 200);
    for (QChart* chart : {energies, accelerations})
      for (QAbstractSeries* line : chart->series()) {
        const QString name = line->name();
        SCOPED_TRACE(name.toStdString());
        int points = 0;
        for (const QList<QPointF>& stretch : Stretches(chart, name)) {
          ASSERT_FALSE(stretch.isEmpty());
          EXPECT_TRUE(stretch.back().x() <= 10 || stretch.front().x() >= 50)
              << "a stretch from " << stretch.front().x() << " to " << stretch.back().x();
          points += stretch.size();
        }
        EXPECT_EQ(points, 22);
        for (QAbstractSeries* other : chart->series()) {
          if (other->name() != name) continue;
          EXPECT_EQ(static_cast<QLineSeries*>(other)->color(),
                    static_cast<QLineSeries*>(line)->color());
        }
      }
    const QList<QLegendMarker*> markers = energies->legend()->markers();
    EXPECT_EQ(std::count_if(markers.begin(), markers.end(),
                            [](QLegendMarker* m) { return m->isVisible(); }),
              3);
  };
  expectGap();
  EXPECT_GE(Stretches(energies, "kinetic K").size(), 2u);
  EXPECT_GE(Stretches(accelerations, "largest acceleration").size(), 2u);

  QLegendMarker* potential = energies->legend()->markers().at(1);
  emit potential->clicked();
  for (QAbstractSeries* s : energies->series())
    EXPECT_EQ(s->isVisible(), s->name() != potential->label()) << s->name().toStdString();
  emit potential->clicked();
  for (QAbstractSeries* s : energies->series()) EXPECT_TRUE(s->isVisible());
  expectGap();

  // Energies of a thousand times more: the lines are laid out again in a unit of 1e3.
  Diagnostics large = SampleAt(61);
  large.potential = -2e12;
  large.total = large.kinetic + large.potential;
  plot.Append(large);
  plot.Append(SampleAt(62));
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  ASSERT_TRUE(energies->axes(Qt::Vertical).at(0)->titleText().contains("1e12"));
  for (QAbstractSeries* s : energies->series())
    for (const QList<QPointF>& stretch : Stretches(energies, s->name()))
      EXPECT_TRUE(stretch.back().x() <= 10 || stretch.front().x() >= 50);
  const std::string csv = plot.DataAsCsv();
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 25) << "the header and 24 samples";
}

// A run shorter than a redraw says its rate when it stops, leaving out the wait for its end (a
// fault's message box): it said the step only.
TEST(EnergyPlot, AShortRunSaysItsRateAtItsEnd) {
  EnergyPlot plot;
  auto* progress = plot.findChild<QLabel*>("Progress");
  plot.Append(SampleAt(0), true);  // the state Go starts from
  for (int step = 1; step <= 10000; step += 1000) {
    plot.Append(SampleAt(step));
    QTest::qWait(10);
  }
  QTest::qWait(2000);  // the message box
  plot.Append(SampleAt(10005), true);
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  const QString text = progress->text();
  ASSERT_TRUE(text.endsWith(" steps/s")) << text.toStdString();
  const QString rate = text.section(QChar(0x00B7), 1).section(" steps", 0, 0).trimmed();
  bool number = false;
  const double stepsPerSecond = QLocale().toDouble(rate, &number);
  ASSERT_TRUE(number) << text.toStdString();
  EXPECT_GT(stepsPerSecond, 7000) << "the wait is not the run's";
}

}  // namespace
