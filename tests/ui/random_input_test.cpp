// Seeded random input into the main window and into whatever dialog or menu is in front of it.
// The program must come through it alive: afterwards a run still starts and stops, and the
// taons are finite unless the fault that says otherwise is shown.
//
// Replay a failure with the seed and size it printed:
//   ORVENDEL_RANDOM_INPUT_SEEDS=SEED ORVENDEL_RANDOM_INPUT_EVENTS=N
//   tests/ui/ui_tests --gtest_filter='*RandomInput*'
#include "random_input.h"

#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/structure_file.h"
#include "simulation/fault.h"
#include "structures.h"
#include "temp_folder.h"
#include "ui/about_box.h"
#include "ui/edit_dlg.h"
#include "window_test.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// Fixed, so that every run of the suite sends the same input. Five in a row start from each of
// the five start files (seed % 5), and every other one uses a comma as the decimal separator.
const std::vector<unsigned> DefaultSeeds = {1, 2, 3, 4, 5};
constexpr int DefaultEvents = 1000;
constexpr int DefaultWatchdogSeconds = 60;

int EnvironmentNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

std::vector<unsigned> Seeds() {
  const char* text = std::getenv("ORVENDEL_RANDOM_INPUT_SEEDS");
  if (!text || !*text) return DefaultSeeds;
  std::vector<unsigned> seeds;
  std::stringstream list(text);
  for (std::string item; std::getline(list, item, ',');)
    if (!item.empty()) seeds.push_back(static_cast<unsigned>(std::stoul(item)));
  return seeds;
}

using namespace random_input;

// --- The test --------------------------------------------------------------------------------

void WriteStructure(const QString& path, const std::vector<TaonValues>& taons, long double dt) {
  Model s = StructureOf(dt, taons);
  WriteStructureFile(s, path.toStdString());
}

bool IsFault(const QString& message) {
  return message.startsWith(InvalidOperationMessage) || message.startsWith(DivisionByZeroMessage) ||
         message.startsWith(OverflowMessage);
}

class RandomInputTest : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    PrintTrailOnCrash();
    previousHandler = qInstallMessageHandler(DropUnacceptedEventWarnings);
    savedLocale_ = QLocale();
    savedDir_ = QDir::currentPath();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      savedEnvironment_.emplace_back(
          name, value ? std::optional<std::string>(value) : std::optional<std::string>());
    }
    // Nothing the program writes can land outside the folder: names without a folder land in
    // the working folder, the start file under the configuration folder.
    setenv("HOME", Path("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", Path("home/.config").c_str(), 1);
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    outsideBefore_ = QDir(savedDir_).entryList(QDir::AllEntries | QDir::Hidden);
    WriteFiles();
  }

  void TearDown() override {
    form_.reset();
    ResetSeams();
    QLocale::setDefault(savedLocale_);
    QDir::setCurrent(savedDir_);
    for (const auto& [name, value] : savedEnvironment_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    qInstallMessageHandler(previousHandler);
    Trail::Get().Set("");
  }

  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

  void WriteFiles() {
    QDir().mkpath(dir_.filePath("help"));
    QDir().mkpath(dir_.filePath("folder.gwo"));
    WriteBytes(Path("help/ZevHlpru.hlp"), "help");
    WriteBytes(Path("empty.gwo"), "");
    WriteBytes(Path("short.gwo"), std::string(100, '\x01'));
    // Five taons, 41 moving along x only under Blockade and 45 frozen.
    WriteStructure(dir_.filePath("run.gwo"),
                   {{1, 2, 0.5L, 0, 0, 0, 0.1L, 0, 0},
                    {2, 3, 0.5L, 1.5L, 0, 0, 0, 0.2L, 0},
                    {3, 2, 0.5L, 0, 1.5L, 0.2L, 0, 0, 0.1L},
                    {41, 2, 0.5L, -2, 1, 1, 0.1L, 0.3L, 0.2L},
                    {45, 2, 0.5L, 1, -2, 2, 0.3L, 0.1L, 0.2L}},
                   0.01L);
    WriteBytes(Path("run.txt"), "five taons\r\nsecond line");
    std::vector<TaonValues> ring;
    for (int i = 1; i <= 12; ++i) {
      const long double t = i * 0.5235987755982988731L;
      ring.push_back(
          {i, 1, 0.5L, 2 * std::cos(t), 2 * std::sin(t), 0.1L * i, -std::sin(t), std::cos(t), 0});
    }
    WriteStructure(dir_.filePath("ring.gwo"), ring, 0.02L);
    // Two taons at one place: the first step divides by zero.
    WriteStructure(dir_.filePath("collided.gwo"),
                   {{1, 2, 0.5L, 1, 1, 1, 0, 0, 0}, {2, 2, 0.5L, 1, 1, 1, 0, 0, 0}}, 0.01L);
  }

  // Every file dialog names a file in the folder or is cancelled; every question is answered at
  // random; every message is collected.
  void ScriptSeams(RandomInput& input) {
    static const char* const Opens[] = {"run.gwo",   "ring.gwo",  "collided.gwo", "saved.gwo",
                                        "empty.gwo", "short.gwo", "missing.gwo",  "folder.gwo"};
    static const char* const Saves[] = {"saved.gwo", "other.gwo", "run.gwo", "no/such/x.gwo",
                                        "folder.gwo"};
    auto choose = [this, &input](const char* verb, auto& names) {
      return [this, &input, verb, &names](QWidget*, const FileChoice&) -> std::optional<QString> {
        if (input.Next(4) == 0) {
          input.Note(std::string("  ") + verb + " dialog: cancel");
          return std::nullopt;
        }
        const char* name = names[input.Next(std::size(names))];
        input.Note(std::string("  ") + verb + " dialog: " + name);
        return dir_.filePath(name);
      };
    };
    Seams().ChooseOpenFile = choose("open", Opens);
    Seams().ChooseSaveFile = choose("save", Saves);
    Seams().Confirm = [&input](QWidget*, const QString& question) {
      const bool yes = input.Next(2);
      input.Note("  confirm '" + question.toStdString() + "': " + (yes ? "Yes" : "No"));
      return yes;
    };
    Seams().ShowError = [this, &input](QWidget*, const QString& message) {
      input.Note("  error: " + message.toStdString());
      errors_ << message;
    };
    Seams().ShowInformation = [&input](QWidget*, const QString& message) {
      input.Note("  information: " + message.toStdString());
    };
    Seams().OpenHelpFile = [&input](const QString&) { return input.Next(2) == 1; };
  }

  // The start file names one of the structures, names none, or is missing.
  void WriteStartFile(unsigned seed) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    ASSERT_TRUE(folder.startsWith(dir_.path())) << folder.toStdString();
    QDir().mkpath(folder);
    m_.StartFilePath = QDir(folder).filePath("Start.gwom").toStdString();
    const char* const starts[] = {"run.gwo", "ring.gwo", "collided.gwo", "", nullptr};
    const char* start = starts[seed % std::size(starts)];
    if (start) WriteBytes(m_.StartFilePath, *start ? Path(start) : "");
  }

  void ShowWindowAsTheProgramDoes() {
    form_ = std::make_unique<TMainForm>(m_);
    form_->SetHelpFolder(dir_.filePath("help"));
    editDlg_ = new TEditDlg(m_, form_.get());
    editDlg_->hide();
    form_->SetEditDlg(editDlg_);
    aboutBox_ = new TAboutBox(form_.get());
    form_->SetAboutBox(aboutBox_);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  // Runs a few steps, started by `start` and stopped by `stop` from inside the loop; false when
  // the run faulted instead.
  bool RunAndStop(const std::function<void()>& start, const std::function<void()>& stop) {
    const int before = m_.Time;
    const int faultsBefore = Faults();
    QTimer watch;
    watch.setInterval(0);
    int stops = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (m_.Time >= before + 3 && !m_.Stopped && stops++ == 0) stop();
    });
    watch.start();
    start();
    watch.stop();
    if (Faults() > faultsBefore) return false;
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(m_.Time, before + 3);
    EXPECT_TRUE(m_.Stopped);
    EXPECT_EQ(form_->Ui().Go->text(), "Go");
    return true;
  }

  int Faults() const {
    int n = 0;
    for (const QString& e : errors_) n += IsFault(e);
    return n;
  }

  void ExpectFiniteTaons() {
    EXPECT_TRUE(std::isfinite(m_.Dt));
    for (int i = 1; i <= std::min(m_.TaonCount, MaxTaons); ++i) {
      if (!m_.DaoPresent[i]) continue;
      for (long double v : {m_.DaoA[i], m_.DaoB[i], m_.DaoX[i], m_.DaoY[i], m_.DaoZ[i], m_.DaoV[i],
                            m_.DaoU[i], m_.DaoW[i]})
        EXPECT_TRUE(std::isfinite(v)) << "taon " << i;
    }
  }

  // Alive and consistent: Enter starts a run and Escape stops it, Go starts one and Go stops
  // it, and the taons are finite, or the run shows its fault and Go takes it back to idle.
  void ExpectAliveAndConsistent() {
    TMainForm& form = *form_;
    const MainFormControls& ui = form.Ui();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    if (!form.isVisible()) form.show();
    // In spiral mode there is nothing to run: the taons come back first.
    if (!ui.Go->isEnabled()) ui.Daons1->trigger();
    ASSERT_TRUE(ui.Go->isEnabled());
    ASSERT_TRUE(m_.Stopped);
    bool ran = RunAndStop([&] { QTest::keyClick(&form, Qt::Key_Return); },
                          [&] { QTest::keyClick(&form, Qt::Key_Escape); });
    if (ran)
      ran = RunAndStop([&] { QTest::mouseClick(ui.Go, Qt::LeftButton); },
                       [&] { QTest::mouseClick(ui.Go, Qt::LeftButton); });
    if (ran) {
      ExpectFiniteTaons();
    } else {
      EXPECT_EQ(ui.Go->text(), "Stop");
      EXPECT_FALSE(m_.Stopped);
      QTest::mouseClick(ui.Go, Qt::LeftButton);
      EXPECT_EQ(ui.Go->text(), "Go");
      EXPECT_TRUE(m_.Stopped);
    }
    EXPECT_EQ(QDir(savedDir_).entryList(QDir::AllEntries | QDir::Hidden), outsideBefore_)
        << "a file appeared outside the temporary folder";
  }

  QTemporaryDir dir_;
  QLocale savedLocale_;
  QString savedDir_;
  QStringList outsideBefore_;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
  Model m_;
  std::unique_ptr<TMainForm> form_;
  TEditDlg* editDlg_ = nullptr;
  TAboutBox* aboutBox_ = nullptr;
  QStringList errors_;
};

TEST_P(RandomInputTest, TheWindowSurvivesRandomInputAndStillRunsAndStops) {
  const unsigned seed = GetParam();
  const int events = EnvironmentNumber("ORVENDEL_RANDOM_INPUT_EVENTS", DefaultEvents);
  Watchdog watchdog(
      EnvironmentNumber("ORVENDEL_RANDOM_INPUT_WATCHDOG_SECONDS", DefaultWatchdogSeconds));
  // Half the seeds use a comma as the decimal separator.
  QLocale::setDefault(seed % 2 ? QLocale::c() : QLocale(QLocale::German, QLocale::Germany));
  WriteStartFile(seed);
  RandomInput input(m_, seed, events, watchdog);
  ScriptSeams(input);
  ShowWindowAsTheProgramDoes();
  if (HasFatalFailure()) return;
  input.Attach(*form_);
  input.Run();
  std::map<QString, int> kinds;
  for (const QString& e : errors_) ++kinds[e.left(60)];
  std::cout << input.Summary() << "; errors shown:";
  for (const auto& [e, n] : kinds) std::cout << " " << n << " x '" << e.toStdString() << "'";
  std::cout << std::endl;
  EXPECT_EQ(input.Problem(), "");
  input.Note("the checks after the last event");
  ExpectAliveAndConsistent();
  if (HasFailure()) std::cerr << Trail::Get().Text();
}

// What the random input found, each case on its own.

// True when a call posted now runs within two seconds.
bool Responsive() {
  QObject anchor;
  bool ran = false;
  QTimer::singleShot(0, &anchor, [&] { ran = true; });
  QElapsedTimer clock;
  clock.start();
  while (!ran && clock.elapsed() < 2000) QCoreApplication::processEvents();
  return ran;
}

// Seed 2 made the window 254 wide, which left the memo 8 pixels wide with both scroll bars up;
// scrolling it sideways then hung the program in them.
class RandomInputFindings : public WindowTest {};

TEST_F(RandomInputFindings, TheMemoOfANarrowWindowScrollsWithoutHanging) {
  Trail::Get().Set("scrolling the memo of a narrow window");
  Watchdog watchdog(20);
  ShowWindow();
  QPlainTextEdit* memo = Ui().Comment;
  memo->setPlainText("No Commen4jra-");
  Ui().PageControl->setCurrentIndex(1);
  form_->resize(1148, 104);
  QTest::qWait(20);
  form_->resize(254, 775);
  QTest::qWait(20);
  for (int x = 0; x <= 90; x += 5) {
    SCOPED_TRACE(x);
    watchdog.Beat();
    memo->verticalScrollBar()->setValue(1);
    memo->horizontalScrollBar()->setValue(x);
    ASSERT_TRUE(Responsive());
  }
  Trail::Get().Set("");
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInputTest, ::testing::ValuesIn(Seeds()),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
