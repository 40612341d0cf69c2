// The run loop of the real main window, offscreen, against the bare run step; and, with
// --soak N FILE, one long run of the window's loop for the soak script.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "model/listing.h"
#include "model/model.h"
#include "model/record.h"
#include "model/structure_file.h"
#include "simulation/run_loop.h"
#include "simulation/run_step.h"
#include "simulation/thread_count.h"
#include "structures.h"
#include "ui/main_form.h"
#include "ui/seams.h"
#include "view/taons_view.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the window runs with: PE, Cool, no blockade, so all 48 taons move.
RunControls BenchControls() {
  RunControls c;
  c.formula = Formula::PE;
  c.Blockade = false;
  c.Cool = true;
  return c;
}

// The real window on its own model, with a structure loaded as Open would load it.
class WindowRig {
 public:
  explicit WindowRig(const std::string& structure) {
    m_.StartFilePath = QDir(dir_.path()).filePath("Start.gwom").toStdString();
    Seams().ShowError = [](QWidget*, const QString& message) {
      std::fprintf(stderr, "error: %s\n", message.toLocal8Bit().constData());
    };
    form_ = std::make_unique<TMainForm>(m_);
    form_->show();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    ReadStructureFile(m_, structure);
    ApplyRecord(m_);
    m_.SpiralMode = false;
    m_.Time = 0;
    const MainFormControls& ui = form_->Ui();
    ui.Go->setEnabled(true);
    ui.PEGravons->setChecked(true);
    ui.Blockade->setChecked(false);
    ui.Cool->setChecked(true);
    form_->RedrawCurrentView();
    form_->RefreshListing();
    QCoreApplication::processEvents();
  }

  Model& TheModel() { return m_; }
  TMainForm& Form() { return *form_; }
  const MainFormControls& Ui() const { return form_->Ui(); }

  // Presses Go, and presses it again from inside the loop once `steps` steps have been made;
  // returns when the run has ended.
  void Run(int steps) {
    const int end = m_.Time + steps;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (m_.Time < end) return;
      watch.stop();
      Ui().Go->click();
    });
    watch.start();
    Ui().Go->click();
  }

  // Presses Go, and presses it again from inside the loop once `time` has passed, by a timer
  // that costs the steps before it nothing; returns the steps made.
  int RunFor(std::chrono::milliseconds time) {
    const int start = m_.Time;
    QTimer::singleShot(time, [this] { Ui().Go->click(); });
    Ui().Go->click();
    return m_.Time - start;
  }

 private:
  QTemporaryDir dir_;
  Model m_;
  std::unique_ptr<TMainForm> form_;
};

std::string& StructurePath() {
  static std::string path;
  return path;
}

constexpr std::chrono::milliseconds RunTime{40};

void BM_BareRunStep(benchmark::State& state) {
  Model m = LoadStructure(StructurePath());
  const RunControls controls = BenchControls();
  int count = 0;
  for (auto _ : state) {
    RunStep(m, count, controls);
    benchmark::DoNotOptimize(m.DaoX[1]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareRunStep);

// What the loop adds to a step besides the delivery of events: the picture and the grid.
void BM_DrawTaonsIntoTheWindow(benchmark::State& state) {
  WindowRig rig(StructurePath());
  TMainForm& form = rig.Form();
  for (auto _ : state) DrawTaons(rig.TheModel(), form.DrawingCanvas(), form.View());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTaonsIntoTheWindow);

void BM_FillListingIntoTheGrid(benchmark::State& state) {
  WindowRig rig(StructurePath());
  TMainForm& form = rig.Form();
  for (auto _ : state) {
    FillListing(rig.TheModel(), form.ShowVelocities(), form.Listing().Grid());
    form.Listing().RefilledAtDisplayPace();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillListingIntoTheGrid);

void BM_DeliverPendingEvents(benchmark::State& state) {
  WindowRig rig(StructurePath());
  for (auto _ : state) QCoreApplication::processEvents();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeliverPendingEvents);

// Runs of the window's loop, each followed by as many bare steps of `structure` on a twin
// model: vs_bare is the window's step rate over the bare one, measured in the same moments.
void RunBesideBareSteps(benchmark::State& state, WindowRig& rig, const std::string& structure,
                        const RunControls& controls = BenchControls(),
                        std::chrono::milliseconds runTime = RunTime) {
  Model twin = LoadStructure(structure);
  int twinCount = 0;
  long steps = 0;
  Clock::duration bare{}, window{};
  for (auto _ : state) {
    const auto w0 = Clock::now();
    const int made = rig.RunFor(runTime);
    window += Clock::now() - w0;
    steps += made;
    state.PauseTiming();
    const auto b0 = Clock::now();
    RunSteps(twin, twinCount, controls, made);
    bare += Clock::now() - b0;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(steps);
  state.counters["vs_bare"] =
      std::chrono::duration<double>(bare).count() / std::chrono::duration<double>(window).count();
}

// The window's loop with the listing shown or not and the energy plot open or not.
void BM_WindowRunLoop(benchmark::State& state) {
  const bool showList = state.range(0) != 0;
  WindowRig rig(StructurePath());
  rig.Ui().ShowList->setChecked(showList);
  if (state.range(1) != 0) rig.Form().EnergyPlot1Click();
  RunBesideBareSteps(state, rig, StructurePath());
}
BENCHMARK(BM_WindowRunLoop)
    ->ArgNames({"ShowList", "Plot"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The window's loop on the lattice example as a person first runs it, under each law with
// Blockade checked and Cool not, beside bare steps on as many threads as the window takes; run
// it on a real display (QT_QPA_PLATFORM=xcb) and on a busy machine, where a step split among
// more threads than the machine gives at the moment waits for the ones it holds back.
void RunExampleLatticeUnderLaw(benchmark::State& state, std::chrono::milliseconds runTime) {
  const std::string structure = std::string(ORVENDEL_EXAMPLES) + "/lattice.gwo";
  RunControls controls;
  controls.formula = static_cast<Formula>(state.range(0));
  controls.Blockade = true;
  controls.Cool = false;
  WindowRig rig(structure);
  const MainFormControls& ui = rig.Ui();
  ui.Blockade->setChecked(true);
  ui.Cool->setChecked(false);
  ui.ShowList->setChecked(false);
  (controls.formula == Formula::PE  ? ui.PEGravons
   : controls.formula == Formula::E ? ui.EGravons
                                    : ui.PESGravons)
      ->setChecked(true);
  rig.Form().EnergyPlot1Click();
  RunBesideBareSteps(state, rig, structure, controls, runTime);
  state.counters["threads"] = StepThreadCount(rig.TheModel(), controls);
}

void BM_ExampleLatticeUnderLaw(benchmark::State& state) {
  RunExampleLatticeUnderLaw(state, RunTime);
}
BENCHMARK(BM_ExampleLatticeUnderLaw)
    ->ArgName("Law")
    ->Arg(static_cast<int>(Formula::PE))
    ->Arg(static_cast<int>(Formula::PES))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same, in runs as long as a person watches one: each press of Go pays once for the run
// panel's repaint, the plot's sample of the start and the first display frames, some
// milliseconds that take a tenth of a 40 ms run and next to nothing of a run of seconds.
void BM_ExampleLatticeLongRun(benchmark::State& state) {
  RunExampleLatticeUnderLaw(state, std::chrono::milliseconds(1000));
}
BENCHMARK(BM_ExampleLatticeLongRun)
    ->ArgName("Law")
    ->Arg(static_cast<int>(Formula::PE))
    ->Arg(static_cast<int>(Formula::PES))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A step's new text in a label placed as LTime is, and the delivery of events after it: the
// label free to change its size (Fixed:0) or of a fixed size (Fixed:1), as LTime now is.
void BM_StepCountLabel(benchmark::State& state) {
  QFrame panel;
  panel.resize(233, 182);
  QLabel label("0", &panel);
  label.setGeometry(168, 8, 70, 16);
  if (state.range(0) != 0) label.setFixedSize(label.size());
  panel.show();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  label.setUpdatesEnabled(false);
  int time = 0;
  for (auto _ : state) {
    label.setText(QString::number(++time));
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepCountLabel)->ArgName("Fixed")->Arg(0)->Arg(1);

// What a person may have on while watching a run, each alone, then all at once.
enum class Watch { Bare, Listing, Plot, Recording, LiveTime, Numbers, Settle, LargeWindow, All };

const char* ExampleName(int which) {
  return which == 0 ? "lattice.gwo" : "pair.gwo";
}

// Runs of the window's loop on an example structure with one thing on (the second argument
// counts Watch), each followed by as many bare steps on a twin: vs_bare as above.
void BM_WatchedRun(benchmark::State& state) {
  const std::string structure =
      std::string(ORVENDEL_EXAMPLES) + "/" + ExampleName(static_cast<int>(state.range(0)));
  const auto watch = static_cast<Watch>(state.range(1));
  const auto on = [watch](Watch w) { return watch == w || watch == Watch::All; };
  WindowRig rig(structure);
  TMainForm& form = rig.Form();
  rig.Ui().ShowList->setChecked(on(Watch::Listing));
  if (on(Watch::Plot)) form.EnergyPlot1Click();
  QTemporaryDir recordings;
  if (on(Watch::Recording)) {
    const QString trajectory = QDir(recordings.path()).filePath("watched.xyz");
    Seams().ChooseSaveFile = [trajectory](QWidget*, const FileChoice&) { return trajectory; };
    rig.Ui().RecordEvery1->trigger();
    rig.Ui().RecordTrajectory1->trigger();
  }
  if (on(Watch::LiveTime)) form.LTimeDblClick();
  if (on(Watch::Numbers)) form.ShowNumbersOfPointsClick();
  if (on(Watch::Settle)) {
    // Armed, but far below anything the run comes to.
    Seams().AskText = [](QWidget*, const QString&, const QString&) { return QString("1E-4000"); };
    form.StopWhenSettled1Click();
  }
  if (on(Watch::LargeWindow)) {
    form.resize(1400, 1000);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  }
  RunBesideBareSteps(state, rig, structure);
}
BENCHMARK(BM_WatchedRun)
    ->ArgNames({"Example", "Watch"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// --soak N FILE: the window's loop for N steps of FILE as a long watched run goes, with the
// energy plot open and a trajectory recorded every 1000 steps; prints the rate over the whole
// run and over its first and last tenths, which differ when the run slows as it goes on.
int Soak(int steps, const std::string& structure) {
  WindowRig rig(structure);
  rig.Form().EnergyPlot1Click();
  QTemporaryDir recordings;
  const QString trajectory = QDir(recordings.path()).filePath("soak.xyz");
  Seams().ChooseSaveFile = [&](QWidget*, const FileChoice&) { return trajectory; };
  Seams().ShowNotice = [](QWidget*, const QString& message, bool, bool) {
    std::fprintf(stderr, "notice: %s\n", message.toLocal8Bit().constData());
  };
  rig.Ui().RecordEvery1000->trigger();
  rig.Ui().RecordTrajectory1->trigger();
  const int tenth = std::max(1, steps / 10);
  const auto t0 = Clock::now();
  rig.Run(tenth);
  const auto t1 = Clock::now();
  rig.Run(steps - 2 * tenth);
  const auto t2 = Clock::now();
  rig.Run(tenth);
  const auto t3 = Clock::now();
  const auto rate = [](int n, Clock::duration d) {
    return n / std::chrono::duration<double>(d).count();
  };
  std::printf(
      "%d steps in %.2f s, %.0f steps/s (first tenth %.0f, last %.0f), Time %d, "
      "trajectory %lld bytes\n",
      steps, std::chrono::duration<double>(t3 - t0).count(), rate(steps, t3 - t0),
      rate(tenth, t1 - t0), rate(tenth, t3 - t2), rig.TheModel().Time,
      static_cast<long long>(QFileInfo(trajectory).size()));
  return rig.TheModel().Time >= steps ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    const QString dir = QDir::temp().filePath("orvendel-window-bench-runtime");
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", dir.toLocal8Bit().constData(), 1);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Orvendel");

  if (argc >= 2 && std::strcmp(argv[1], "--soak") == 0) {
    if (argc != 4) {
      std::fprintf(stderr, "usage: %s --soak STEPS FILE\n", argv[0]);
      return 2;
    }
    try {
      return Soak(std::atoi(argv[2]), argv[3]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }

  QTemporaryDir dir;
  Model lattice = SoakLattice();
  StructurePath() = QDir(dir.path()).filePath("lattice.gwo").toStdString();
  WriteStructureFile(lattice, StructurePath());

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
