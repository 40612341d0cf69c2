// The "Run" menu: the three laws, the single step and the energy plot.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "model/real_text.h"
#include "model/structure_file.h"
#include "simulation/fault.h"
#include "simulation/run_step.h"
#include "ui/energy_plot.h"
#include "ui/main_form.h"
#include "window_test.h"

namespace {

// Two equal taons apart, at rest, so they fall towards each other; or at one place.
Model TwoTaons(bool collided = false) {
  return StructureOf(0.01L, {{1, 2, 0.5L, 0, 0, 0}, {2, 2, 0.5L, collided ? 0 : 1.5L, 0, 0}});
}

class RunMenuTest : public WindowTest {
 protected:
  void Press(QKeySequence key) {
    QTest::keyClick(form_.get(), key[0].key(), key[0].keyboardModifiers());
  }
  // The save dialog answers this name, as often as it is asked.
  void SaveAs(const std::string& leaf) { saves_.assign(4, QPath(leaf)); }
  // The window started on two taons, with the energy plot open and holding the keys, as a
  // window manager hands them to it as it opens.
  EnergyPlot* PlotWithTheKeys() {
    ShowWindowOnRing(TwoTaons());
    Press(QKeySequence(Qt::Key_F10));
    EnergyPlot* plot = form_->Plot();
    if (!plot) return nullptr;
    plot->activateWindow();
    QApplication::setActiveWindow(plot);
    return plot;
  }
};

TEST_F(RunMenuTest, TheLawsAreOneChoiceInTheMenuAndTheButtons) {
  ShowWindowOnRing(TwoTaons());
  const std::pair<QKeySequence, std::pair<QAction*, QRadioButton*>> cases[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_3), {Ui().FormulaPES, Ui().PESGravons}},
      {QKeySequence(Qt::CTRL | Qt::Key_2), {Ui().FormulaE, Ui().EGravons}},
      {QKeySequence(Qt::CTRL | Qt::Key_1), {Ui().FormulaPE, Ui().PEGravons}},
  };
  for (const auto& [key, pair] : cases) {
    Press(key);
    EXPECT_TRUE(pair.first->isChecked()) << pair.first->text().toStdString();
    EXPECT_TRUE(pair.second->isChecked()) << pair.second->text().toStdString();
  }
  Ui().EGravons->setChecked(true);
  EXPECT_TRUE(Ui().FormulaE->isChecked());
  EXPECT_FALSE(Ui().FormulaPE->isChecked());
}

// The law changed by its shortcut during a run moves the taons from the next step on.
TEST_F(RunMenuTest, ALawChosenDuringARunTakesEffectAtTheNextStep) {
  ShowWindowOnRing(TwoTaons());
  Model expected = m_;
  int count = 0;
  bool switched = false;
  auto* watch = new QTimer(form_.get());
  watch->setInterval(0);
  QObject::connect(watch, &QTimer::timeout, [&] {
    if (m_.Time == 2 && !switched) {
      Press(QKeySequence(Qt::CTRL | Qt::Key_2));
      switched = true;
    }
    if (m_.Time >= 4) Ui().Go->click();
  });
  watch->start();
  Ui().Go->click();
  watch->stop();
  const int steps = m_.Time;
  for (int s = 1; s <= steps; ++s)
    RunStep(expected, count, {s <= 2 ? Formula::PE : Formula::E, true, false});
  EXPECT_EQ(m_.DaoX[2], expected.DaoX[2]);
  EXPECT_EQ(m_.DaoV[1], expected.DaoV[1]);
}

// Armed from the menu, a run stops itself once settled or after the steps asked for: Go says "Go"
// again, a notice says why and the check mark goes.
TEST_F(RunMenuTest, TheStopsEndTheRunWithANotice) {
  ShowWindowOnRing(TwoTaons());
  texts_ = {"1E300"};  // every state is below it: the first step stops the run
  Ui().StopWhenSettled1->trigger();
  EXPECT_TRUE(Ui().StopWhenSettled1->isChecked());
  Ui().Go->click();
  EXPECT_EQ(m_.Time, 1);
  EXPECT_TRUE(m_.Stopped);
  EXPECT_EQ(Ui().Go->text(), "Go");
  EXPECT_FALSE(Ui().StopWhenSettled1->isChecked());
  ASSERT_EQ(notices_.size(), 1);
  EXPECT_TRUE(notices_[0].startsWith("Settled at step 1: the largest acceleration, "))
      << notices_[0].toStdString();
  // Both stops armed: the one reached first stops the run, and only its mark goes.
  texts_ = {"3", "1E-300"};
  Ui().StopAfterSteps1->trigger();
  Ui().StopWhenSettled1->trigger();
  Ui().Go->click();
  EXPECT_EQ(m_.Time, 4);
  EXPECT_FALSE(Ui().StopAfterSteps1->isChecked());
  EXPECT_TRUE(Ui().StopWhenSettled1->isChecked());
  ASSERT_EQ(notices_.size(), 2);
  EXPECT_EQ(notices_[1], "Stopped after 3 steps, at step 4.");
  EXPECT_EQ(noticeWarnings_, QList<bool>({false, false})) << "an end asked for is no warning";
  Ui().StopWhenSettled1->trigger();  // disarms
  EXPECT_FALSE(Ui().StopWhenSettled1->isChecked());
  // A text that is no number leaves it off, with the error shown.
  texts_ = {"soon"};
  Ui().StopWhenSettled1->trigger();
  EXPECT_FALSE(Ui().StopWhenSettled1->isChecked());
  EXPECT_EQ(errors_.size(), 1);
  EXPECT_EQ(textQuestions_.size(), 4);
}

// Armed during a run, between steps 10 and 11: the steps asked for are those from 11 on.
TEST_F(RunMenuTest, StepsAskedForDuringARunCountFromTheNextStep) {
  ShowWindowOnRing(TwoTaons());
  texts_ = {"5"};
  bool armed = false;
  auto* watch = new QTimer(form_.get());
  watch->setInterval(0);
  QObject::connect(watch, &QTimer::timeout, [&] {
    if (m_.Time == 10 && !armed) {
      armed = true;
      Ui().StopAfterSteps1->trigger();
    }
    if (m_.Time >= 30 && !m_.Stopped) Ui().Go->click();
  });
  watch->start();
  Ui().Go->click();
  watch->stop();
  EXPECT_TRUE(armed);
  EXPECT_EQ(m_.Time, 15);
  EXPECT_EQ(notices_, QStringList{"Stopped after 5 steps, at step 15."});
  EXPECT_FALSE(Ui().StopAfterSteps1->isChecked());
}

// A press of Go that lands on the last of the steps asked for, as the second click of a
// double-click does with one step asked for, ends what was armed: its mark goes with it.
TEST_F(RunMenuTest, AStopOnTheLastStepAskedForTakesTheCheckMarkToo) {
  ShowWindowOnRing(TwoTaons());
  texts_ = {"2"};
  Ui().StopAfterSteps1->trigger();
  ASSERT_TRUE(Ui().StopAfterSteps1->isChecked());
  auto* watch = new QTimer(form_.get());
  watch->setInterval(0);
  QObject::connect(watch, &QTimer::timeout, [&] {
    if (m_.Time == 2 && !m_.Stopped) Ui().Go->click();
  });
  watch->start();
  Ui().Go->click();
  watch->stop();
  EXPECT_EQ(m_.Time, 2);
  EXPECT_FALSE(Ui().StopAfterSteps1->isChecked());
  EXPECT_TRUE(notices_.empty()) << "the person stopped it";
  // Nothing is armed, so the next run goes on until it is stopped.
  StopAfter(7);
  Ui().Go->click();
  EXPECT_EQ(m_.Time, 7);
}

TEST_F(RunMenuTest, StepMakesOneStepShowsItAndCounts) {
  ShowWindowOnRing(TwoTaons());
  Model expected = m_;
  int count = 0;
  RunStep(expected, count, {Formula::PE, true, false});
  Press(QKeySequence(Qt::Key_F9));
  EXPECT_EQ(m_.Time, 1);
  EXPECT_EQ(m_.DaoX[2], expected.DaoX[2]);
  EXPECT_EQ(Ui().LTime->text(), "1");
  EXPECT_TRUE(m_.Stopped);
  EXPECT_EQ(Ui().Go->text(), "Go");
  EXPECT_EQ(form_->Listing().CellText(3, 2).toStdString(), FormatReal(expected.DaoX[2], '.'));
  Ui().Step1->trigger();
  EXPECT_EQ(m_.Time, 2);
}

TEST_F(RunMenuTest, StepIsDisabledInSpiralModeAndDuringARun) {
  ShowWindow();  // no start file: the spiral
  EXPECT_FALSE(Ui().Step1->isEnabled());
  Press(QKeySequence(Qt::Key_F9));
  EXPECT_EQ(m_.Time, 0);
  form_.reset();
  ShowWindowOnRing(TwoTaons());
  EXPECT_TRUE(Ui().Step1->isEnabled());
  bool enabledDuringRun = true;
  QTimer::singleShot(0, [&] {
    enabledDuringRun = Ui().Step1->isEnabled();
    Press(QKeySequence(Qt::Key_F9));
    Ui().Go->click();
  });
  Ui().Go->click();
  EXPECT_FALSE(enabledDuringRun);
  EXPECT_TRUE(Ui().Step1->isEnabled());
}

// Unlike a run, which a fault leaves looking as it ran, a single step is over.
TEST_F(RunMenuTest, AFaultingStepSaysWhyAndLeavesTheWindowIdle) {
  ShowWindowOnRing(TwoTaons(true));
  Press(QKeySequence(Qt::Key_F9));
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_EQ(errors_[0],
            QString(DivisionByZeroMessage) + " in step 1: taons 1 and 2 are at one position.");
  EXPECT_EQ(Ui().Go->text(), "Go");
  EXPECT_TRUE(m_.Stopped);
  EXPECT_TRUE(Ui().Step1->isEnabled());
  Press(QKeySequence(Qt::Key_F9));
  EXPECT_EQ(errors_.size(), 2) << "and the next step is tried again";
}

// With Blockade a fault in the x pass of taons 41 to 44 comes after the first taons have moved:
// the plot's last sample is that state, whether a run or a single step met the fault. A single
// step's plot kept the sample from before it.
TEST_F(RunMenuTest, ThePlotEndsOnTheStateAFaultLeft) {
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Go", [&] { Ui().Go->click(); }},
      {"F9", [&] { Press(QKeySequence(Qt::Key_F9)); }},
  };
  for (const auto& [way, meetFault] : ways) {
    SCOPED_TRACE(way);
    Model start = TwoTaons();
    PlaceTaon(start, 42, 5, 5, 5);
    PlaceTaon(start, 46, 5, 5, 5);
    ShowWindowOnRing(start);
    Press(QKeySequence(Qt::Key_F10));
    ASSERT_NE(form_->Plot(), nullptr);
    meetFault();
    ASSERT_EQ(errors_.size(), 1);
    ASSERT_NE(m_.DaoV[1], 0) << "the first taons moved before the fault";
    const std::vector<Diagnostics>& samples = form_->Plot()->Samples();
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.back().step, 0);
    EXPECT_EQ(samples.back().kinetic, Diagnose(m_, Formula::PE, true).kinetic);
    EXPECT_EQ(samples.back().centreX, Diagnose(m_, Formula::PE, true).centreX);
    form_.reset();
    errors_.clear();
    const std::string startFile = m_.StartFilePath;
    m_ = Model{};
    m_.StartFilePath = startFile;
  }
}

TEST_F(RunMenuTest, ThePlotFollowsARunAndIsClearedByOpen) {
  ShowWindowOnRing(TwoTaons());
  Press(QKeySequence(Qt::Key_F10));
  EnergyPlot* plot = form_->Plot();
  ASSERT_NE(plot, nullptr);
  EXPECT_TRUE(plot->isVisible());
  EXPECT_FALSE(plot->isModal());
  ASSERT_EQ(plot->Samples().size(), 1u);
  StopAfter(300);
  Ui().Go->click();
  ASSERT_GE(plot->Samples().size(), 2u);
  EXPECT_EQ(plot->Samples().back().step, m_.Time) << "the last sample is the state stopped at";
  for (std::size_t k = 1; k < plot->Samples().size(); ++k)
    EXPECT_LT(plot->Samples()[k - 1].step, plot->Samples()[k].step);
  // Falling together: potential into motion.
  EXPECT_GT(plot->Samples().back().kinetic, 0);
  EXPECT_LT(plot->Samples().back().potential, plot->Samples().front().potential);

  opens_ = {QPath("ring.gwo")};
  Ui().Open1->trigger();
  EXPECT_TRUE(plot->Samples().empty());
}

// Its first sample is the start of the next run, against which the total's drift is read: after
// an Open the runs' samples began a step or more after it, and so did Save Data's rows.
TEST_F(RunMenuTest, ThePlotStartsAgainFromTheStructureOpened) {
  ShowWindowOnRing(TwoTaons());
  WriteStructure("three.gwo", ThreeTaons());
  Press(QKeySequence(Qt::Key_F10));
  StopAfter(20);
  Ui().Go->click();
  opens_ = {QPath("three.gwo")};
  Ui().Open1->trigger();
  Settle();
  EnergyPlot* plot = form_->Plot();
  ASSERT_EQ(plot->Samples().size(), 1u);
  const Diagnostics& first = plot->Samples().front();
  EXPECT_EQ(first.step, 0);
  const Diagnostics now = Diagnose(m_, Formula::PE);
  EXPECT_EQ(first.kinetic, now.kinetic);
  EXPECT_EQ(first.potential, now.potential);

  form_->Plot()->close();
  opens_ = {QPath("ring.gwo")};
  Ui().Open1->trigger();
  Settle();
  EXPECT_TRUE(plot->Samples().empty()) << "a closed plot takes no samples";
}

// Opened during a run, a structure is sampled before the run's next step, numbered with the step
// count the run goes on from: the plot's first point was a step later, and its start was missing
// from Save Data's rows.
TEST_F(RunMenuTest, AStructureOpenedDuringARunIsThePlotsFirstSample) {
  ShowWindowOnRing(TwoTaons());
  WriteStructure("three.gwo", ThreeTaons());
  Press(QKeySequence(Qt::Key_F10));
  int openedAt = -1;
  Diagnostics loaded;
  auto* watch = new QTimer(form_.get());
  watch->setInterval(0);
  QObject::connect(watch, &QTimer::timeout, [&] {
    if (openedAt < 0 && m_.Time >= 20) {
      openedAt = m_.Time;
      opens_ = {QPath("three.gwo")};
      Ui().Open1->trigger();
      ASSERT_EQ(m_.Time, 0);
      loaded = Diagnose(m_, Formula::PE);
    }
    if (openedAt >= 0 && m_.Time >= openedAt + 30) Ui().Go->click();
  });
  watch->start();
  Ui().Go->click();
  watch->stop();
  ASSERT_GT(openedAt, 0);
  ASSERT_EQ(m_.Time, openedAt + 30) << "the run goes on counting";
  const std::vector<Diagnostics>& samples = form_->Plot()->Samples();
  ASSERT_GE(samples.size(), 2u);
  EXPECT_EQ(samples.front().step, openedAt);
  EXPECT_EQ(samples.front().potential, loaded.potential);
  EXPECT_EQ(samples.front().kinetic, loaded.kinetic);
  EXPECT_EQ(samples.front().centreX, loaded.centreX);
  for (std::size_t k = 1; k < samples.size(); ++k) EXPECT_LT(samples[k - 1].step, samples[k].step);
  // Its time goes on as the run's count does, to the next sample's at the time step loaded.
  EXPECT_NEAR(static_cast<double>(samples[1].time - samples.front().time),
              static_cast<double>((samples[1].step - samples.front().step) * m_.Dt), 1e-9);
  EXPECT_EQ(samples.back().step, m_.Time);
  const std::string csv = form_->Plot()->DataAsCsv();
  const std::string firstRow = csv.substr(csv.find('\n') + 1);
  EXPECT_EQ(firstRow.substr(0, firstRow.find('\n')), DiagnosticsCsvRow(samples.front()));
}

// Stopped and started again in the events of the step the Open came in, the run starts from the
// count the load set back: the plot's samples of it begin at step 0 and keep their order.
TEST_F(RunMenuTest, ARunStartedAgainAfterAnOpenIsSampledFromItsOwnCount) {
  ShowWindowOnRing(TwoTaons());
  WriteStructure("three.gwo", ThreeTaons());
  Press(QKeySequence(Qt::Key_F10));
  bool opened = false;
  auto* watch = new QTimer(form_.get());
  watch->setInterval(0);
  QObject::connect(watch, &QTimer::timeout, [&] {
    if (opened || m_.Time < 20) return;
    opened = true;
    opens_ = {QPath("three.gwo")};
    Ui().Open1->trigger();
    StopAfter(10);
    Ui().Go->click();  // stops
    Ui().Go->click();  // and starts again, until StopAfter stops it
  });
  watch->start();
  Ui().Go->click();
  watch->stop();
  ASSERT_TRUE(opened);
  ASSERT_EQ(m_.Time, 10);
  const std::vector<Diagnostics>& samples = form_->Plot()->Samples();
  ASSERT_GE(samples.size(), 2u);
  EXPECT_EQ(samples.front().step, 0);
  for (std::size_t k = 1; k < samples.size(); ++k)
    EXPECT_LT(samples[k - 1].step, samples[k].step) << k;
  EXPECT_EQ(samples.back().step, 10);
}

TEST_F(RunMenuTest, ThePlotOpenedAgainAndAgainKeepsOneSampleAStep) {
  ShowWindowOnRing(TwoTaons());
  for (int k = 0; k < 3; ++k) {
    Press(QKeySequence(Qt::Key_F10));
    form_->Plot()->close();
  }
  Press(QKeySequence(Qt::Key_F10));
  Press(QKeySequence(Qt::Key_F9));
  Press(QKeySequence(Qt::Key_F10));
  const std::vector<Diagnostics>& samples = form_->Plot()->Samples();
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[0].step, 0);
  EXPECT_EQ(samples[1].step, 1);
}

// The law or Blockade changed after the plot sampled a state and before a run or a step from
// it: the sample of that step is the run's start under the run's controls, as the row 0 of
// `orvendel-sim run --report` is. It kept the controls it was taken with, and the total seemed
// to jump at the first step.
TEST_F(RunMenuTest, AStartChangedBeforeTheRunIsSampledWithTheRunsControls) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool run;  // Go with a stop after a few steps, else a single step
    Formula formula;
    bool blockade;
  } cases[] = {
      {"E-Gravons, then Go", [&] { Press(QKeySequence(Qt::CTRL | Qt::Key_2)); }, true, Formula::E,
       true},
      {"PES-Gravons, then F9", [&] { Press(QKeySequence(Qt::CTRL | Qt::Key_3)); }, false,
       Formula::PES, true},
      {"Blockade off, then F9", [&] { Ui().Blockade->click(); }, false, Formula::PE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model start = TwoTaons();
    PlaceTaon(start, 45, 0.5L, 1, 0, 2, 0.5L);
    ShowWindowOnRing(start);
    Press(QKeySequence(Qt::Key_F10));
    ASSERT_NE(form_->Plot(), nullptr);
    c.change();
    const Diagnostics expected = Diagnose(m_, c.formula, c.blockade);
    if (c.run) {
      StopAfter(3);
      Ui().Go->click();
    } else {
      Press(QKeySequence(Qt::Key_F9));
    }
    const std::vector<Diagnostics>& samples = form_->Plot()->Samples();
    ASSERT_GE(samples.size(), 2u);
    EXPECT_EQ(samples[0].step, 0);
    EXPECT_EQ(samples[0].potential, expected.potential);
    EXPECT_EQ(samples[0].maxAcceleration, expected.maxAcceleration);
    form_.reset();
    // The next window starts as a fresh program does.
    const std::string startFile = m_.StartFilePath;
    m_ = Model{};
    m_.StartFilePath = startFile;
  }
}

// The plot is where a run is watched, and a window manager gives it the keys when it opens:
// there the window's keys work as they do in the window, Escape, F9, Ctrl+S and the rest.
TEST_F(RunMenuTest, TheWindowsKeysWorkInThePlot) {
  EnergyPlot* plot = PlotWithTheKeys();
  ASSERT_NE(plot, nullptr);
  auto inPlot = [&](QKeySequence key) {
    QTest::keyClick(plot, key[0].key(), key[0].keyboardModifiers());
  };
  inPlot(QKeySequence(Qt::Key_F9));
  EXPECT_EQ(m_.Time, 1);
  bool ranFromThePlot = false;
  QTimer::singleShot(0, [&] {
    ranFromThePlot = !m_.Stopped;
    inPlot(QKeySequence(Qt::Key_Escape));
  });
  inPlot(QKeySequence(Qt::Key_Return));
  EXPECT_TRUE(ranFromThePlot);
  EXPECT_TRUE(m_.Stopped);
  EXPECT_EQ(Ui().Go->text(), "Go");
  EXPECT_GE(m_.Time, 2);
  std::remove(Path("ring.gwo").c_str());
  inPlot(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QFile::exists(QPath("ring.gwo")));
  EXPECT_EQ(LoadStructure(Path("ring.gwo")).DaoX[2], m_.DaoX[2]);
}

// Alt and a title's letter in the plot, where the keys are while a run is watched, opens that
// menu of the window as it does there; the arrows and Enter then work in it.
TEST_F(RunMenuTest, AltAndATitlesLetterInThePlotOpensTheWindowsMenu) {
  EnergyPlot* plot = PlotWithTheKeys();
  ASSERT_NE(plot, nullptr);
  const std::pair<Qt::Key, const char*> menus[] = {{Qt::Key_F, "File1"},
                                                   {Qt::Key_V, "View1"},
                                                   {Qt::Key_R, "Run1"},
                                                   {Qt::Key_T, "Tools1"},
                                                   {Qt::Key_H, "Help2"}};
  for (const auto& [letter, name] : menus) {
    QTest::keyClick(plot, letter, Qt::AltModifier);
    QWidget* shown = QApplication::activePopupWidget();
    EXPECT_EQ(shown, form_->findChild<QMenu*>(name)) << name;
    if (shown) shown->close();
  }
  QTest::keyClick(plot, Qt::Key_R, Qt::AltModifier);
  auto* run = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(run, nullptr);
  run->setActiveAction(Ui().Step1);
  QTest::keyClick(run, Qt::Key_Return);
  EXPECT_EQ(m_.Time, 1) << "Run > Step chosen from the keyboard";
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Enter on a button of the plot tabbed to is that button's, not a press of Go; where the keys
// are as the plot opens, and after a click on a button, Enter is the window's.
TEST_F(RunMenuTest, EnterOnAButtonOfThePlotTabbedToPressesThatButton) {
  EnergyPlot* plot = PlotWithTheKeys();
  ASSERT_NE(plot, nullptr);
  const auto enter = [] {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  };
  StopAfter(5);
  enter();
  EXPECT_EQ(m_.Time, 5) << "the keys as the plot opens are the window's";

  StopAfter(10);  // a run started by mistake ends
  for (const char* name : {"SaveData", "SavePicture"}) {
    auto* button = plot->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_NE(QApplication::focusWidget(), nullptr) << name;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button) << name;
    const std::size_t asked = saveChoices_.size();
    enter();
    EXPECT_EQ(saveChoices_.size(), asked + 1) << name;
    EXPECT_EQ(m_.Time, 5) << name;
    EXPECT_EQ(Ui().Go->text(), "Go") << name;
  }

  QTest::mouseClick(plot->findChild<QChartView*>("EnergyChart")->viewport(), Qt::LeftButton);
  const std::size_t asked = saveChoices_.size();
  QTest::mouseClick(plot->findChild<QPushButton*>("SaveData"), Qt::LeftButton);
  EXPECT_EQ(saveChoices_.size(), asked + 1);
  enter();
  EXPECT_GE(m_.Time, 10) << "after a click on a button Enter is the window's";
}

// Ticks at whole steps and round energies, and at least two powers of ten for the accelerations,
// however few the samples.
TEST_F(RunMenuTest, ThePlotsAxesTickAtRoundValues) {
  ShowWindowOnRing(TwoTaons());
  Press(QKeySequence(Qt::Key_F10));
  for (int k = 0; k < 3; ++k) Press(QKeySequence(Qt::Key_F9));
  QTest::qWait(EnergyPlot::RedrawMs + 200);
  const auto isRound = [](double interval) {
    const double mantissa = interval / std::pow(10.0, std::floor(std::log10(interval)));
    return std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
           std::abs(mantissa - 5) < 1e-9;
  };
  for (const char* name : {"EnergyChart", "AccelerationChart"}) {
    QChart* chart = form_->Plot()->findChild<QChartView*>(name)->chart();
    auto* steps = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).at(0));
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->max(), 3);
    EXPECT_GE(steps->tickInterval(), 1) << name;
    EXPECT_EQ(steps->tickInterval(), std::round(steps->tickInterval())) << name;
    auto* values = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).at(0));
    ASSERT_NE(values, nullptr);
    if (chart->series().size() == 3) {
      EXPECT_TRUE(isRound(values->tickInterval())) << values->tickInterval();
      EXPECT_LE((values->max() - values->min()) / values->tickInterval(), 5.0001);
    } else {
      // The acceleration's axis: whole decades, at least one.
      EXPECT_GE(values->max() - values->min(), 1);
      EXPECT_EQ(values->min(), std::round(values->min()));
      EXPECT_EQ(values->max(), std::round(values->max()));
    }
  }
}

TEST_F(RunMenuTest, ThePlotSavesItsDataAndItsPicture) {
  ShowWindowOnRing(TwoTaons());
  Press(QKeySequence(Qt::Key_F10));
  EnergyPlot* plot = form_->Plot();
  Press(QKeySequence(Qt::Key_F9));
  Press(QKeySequence(Qt::Key_F9));

  SaveAs("energies.csv");
  plot->findChild<QPushButton*>("SaveData")->click();
  std::istringstream csv(ReadBytes(Path("energies.csv")));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, DiagnosticsCsvHeader());
  const std::string header = DiagnosticsCsvHeader();
  int rows = 0;
  while (std::getline(csv, line)) {
    ++rows;
    EXPECT_EQ(std::count(line.begin(), line.end(), ','),
              std::count(header.begin(), header.end(), ','))
        << line;
  }
  EXPECT_EQ(rows, static_cast<int>(plot->Samples().size()));
  EXPECT_EQ(rows, 3);

  SaveAs("energies.png");
  plot->findChild<QPushButton*>("SavePicture")->click();
  QImage picture(QPath("energies.png"));
  EXPECT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), plot->size());
  EXPECT_TRUE(errors_.isEmpty());
}

}  // namespace

namespace {

TEST_F(RunMenuTest, F10GivesTheKeysToThePlotWhetherItOpensOrIsOpen) {
  ShowWindowOnRing(TwoTaons());
  for (int time = 0; time < 2; ++time) {
    Activate();
    Press(QKeySequence(Qt::Key_F10));
    ASSERT_NE(form_->Plot(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_->Plot())) << "time " << time;
  }
}

// A minimised plot stayed minimised: F10 showed, raised and activated a window out of sight.
TEST_F(RunMenuTest, F10BringsAMinimisedPlotBack) {
  ShowWindowOnRing(TwoTaons());
  Activate();
  Press(QKeySequence(Qt::Key_F10));
  QWidget* plot = form_->Plot();
  ASSERT_NE(plot, nullptr);
  const QRect placed = plot->geometry();
  plot->showMinimized();
  ASSERT_TRUE(plot->isMinimized());
  Activate();
  Press(QKeySequence(Qt::Key_F10));
  EXPECT_FALSE(plot->isMinimized());
  EXPECT_TRUE(plot->isVisible());
  EXPECT_EQ(plot->geometry(), placed);
  EXPECT_TRUE(QTest::qWaitForWindowActive(plot));
  // One maximised before it was minimised comes back maximised.
  plot->setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
  Activate();
  Press(QKeySequence(Qt::Key_F10));
  EXPECT_EQ(plot->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), Qt::WindowMaximized);
}

}  // namespace
