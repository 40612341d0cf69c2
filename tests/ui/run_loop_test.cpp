#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "model/listing.h"
#include "model/structure_file.h"
#include "simulation/fault.h"
#include "simulation/run_step.h"
#include "ui/drawing_area.h"
#include "ui/main_form.h"
#include "ui/round_shape.h"
#include "window_test.h"

namespace {

// Three taons in the free range, 41 (x only under Blockade) and 45 (frozen), all moving.
const std::vector<TaonValues> Small = {
    {1, 2, 0.5L, 0, 0, 0, 0.1L, 0, 0},         {2, 3, 0.5L, 1.5L, 0, 0, 0, 0.2L, 0},
    {3, 2, 0.5L, 0, 1.5L, 0.2L, 0, 0, 0.1L},   {41, 2, 0.5L, -2, 1, 1, 0.1L, 0.3L, 0.2L},
    {45, 2, 0.5L, 1, -2, 2, 0.3L, 0.1L, 0.2L},
};

// Two present taons at one place: the laws take the logarithm of 0 at the first step.
const std::vector<TaonValues> Collided = {
    {1, 2, 0.5L, 1, 1, 1},
    {2, 2, 0.5L, 1, 1, 1},
};

// Calls the actions given for a step count once the loop has made that step, from inside the
// loop's delivery of events, and keeps every count it saw.
class StepWatch {
 public:
  explicit StepWatch(const Model& m) : m_(m), last_(m.Time) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (m_.Time == last_) return;
      last_ = m_.Time;
      seen.push_back(last_);
      auto it = actions_.find(last_);
      if (it == actions_.end()) return;
      auto action = std::move(it->second);
      actions_.erase(it);
      action();
    });
    timer_.start();
  }
  void At(int time, std::function<void()> action) { actions_[time] = std::move(action); }
  bool AllDone() const { return actions_.empty(); }

  std::vector<int> seen;

 private:
  const Model& m_;
  int last_;
  QTimer timer_;
  std::map<int, std::function<void()>> actions_;
};

// Calls `seen` at every event of one type that reaches a widget.
class EventWatch : public QObject {
 public:
  EventWatch(QWidget* widget, QEvent::Type type, std::function<void()> seen)
      : type_(type), seen_(std::move(seen)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) seen_();
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> seen_;
};

struct GoState {
  QString caption;
  TMainForm::ButtonKind kind;
  QRgb lime, red;
  bool images, null00;
  QString null00Caption;
  QRgb null00Font;
  bool stopped;
  bool operator==(const GoState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GoState& s) {
  return out << s.caption.toStdString() << (s.kind == TMainForm::ButtonKind::Ok ? " ok" : " cancel")
             << " lime " << std::hex << s.lime << " red " << s.red << std::dec << " images "
             << s.images << " null00 " << s.null00 << " '" << s.null00Caption.toStdString()
             << "' font " << std::hex << s.null00Font << std::dec << " stopped " << s.stopped;
}

const QRgb Maroon = qRgb(128, 0, 0);
const GoState Idle{
    "Go", TMainForm::ButtonKind::Ok, qRgb(0, 255, 0), Maroon, true, true, "0", Maroon, true};
const GoState Running{"Stop",
                      TMainForm::ButtonKind::Cancel,
                      qRgb(0, 128, 0),
                      qRgb(255, 0, 0),
                      false,
                      false,
                      "0",
                      Maroon,
                      false};

class RunLoopTest : public WindowTest {
 protected:
  // The window, started on a structure that the start file names.
  TMainForm& Open(const std::vector<TaonValues>& taons = Small, long double dt = 0.01L) {
    WriteRing(StructureOf(dt, taons));
    ShowWindow();
    EXPECT_TRUE(Ui().Go->isEnabled());
    return *form_;
  }

  void ClickGo() { QTest::mouseClick(Ui().Go, Qt::LeftButton); }

  GoState State() const {
    const MainFormControls& ui = Ui();
    return {ui.Go->text(),
            form_->GoKind(),
            ui.ShapeLime->Brush().rgb(),
            ui.ShapeRed->Brush().rgb(),
            ui.Images->isEnabled(),
            ui.Null00->isEnabled(),
            ui.Null00->text(),
            ui.Null00->palette().color(QPalette::ButtonText).rgb(),
            m_.Stopped};
  }
};

// --- Starting and stopping -----------------------------------------------------------------

TEST_F(RunLoopTest, GoStartsARunAndASecondPressFromInsideTheLoopStopsIt) {
  Open();
  Ui().Null00->setText("Yes Null");
  StepWatch watch(m_);
  GoState during{};
  watch.At(5, [&] {
    during = State();
    ClickGo();
  });
  ClickGo();  // returns once the run has ended
  EXPECT_TRUE(watch.AllDone());
  EXPECT_EQ(during, Running);
  EXPECT_EQ(State(), Idle);
  EXPECT_EQ(m_.Time, 5);
  EXPECT_EQ(watch.seen, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
}

// Unchecked, Show Listing spares the run its refills, but the listing shows the state the run
// stopped at: it kept the one before the run, with the taons the pair rule had removed, and
// Ctrl+C or Copy Listing copied that until something repainted the window.
TEST_F(RunLoopTest, WithoutShowListingTheListingShowsTheStateStoppedAt) {
  Model pair = EmptyModel();
  pair.Dt = 0.01L;
  pair.PairRemoval = true;
  pair.PairRemovalDistance = 0.3L;
  PlaceTaon(pair, 1, -0.5L, 0, 0, 1, 1.5L, 3);
  PlaceTaon(pair, 2, 0.5L, 0, 0, 1, 1.5L, -3);
  PlaceTaon(pair, 3, 0, 2, 0, 1, 1.1L);
  WriteRing(pair);
  ShowWindow();
  Ui().ShowList->setChecked(false);
  StepWatch watch(m_);
  watch.At(30, [&] { ClickGo(); });
  ClickGo();
  ASSERT_EQ(m_.Time, 30);
  ASSERT_FALSE(m_.DaoPresent[1]) << "the pair rule has removed taons 1 and 2";
  ListingGrid expected;
  FillListing(m_, false, expected);
  for (int row = 1; row <= 3; ++row)
    for (int col = 1; col < ListingColumns; ++col)
      EXPECT_EQ(Cell(col, row).toStdString(), ListingText(expected, col, row, '.'))
          << "row " << row << ", column " << col;
}

TEST_F(RunLoopTest, TheTaonsCommandAndItsShortcutAreInertDuringARun) {
  Open();
  Activate();
  StepWatch watch(m_);
  bool f5Answered = true;
  watch.At(2, [&] {
    // The command would put the start file's name here.
    const std::string before = m_.FileName;
    m_.FileName = "marker";
    QTest::keyClick(form_.get(), Qt::Key_F5);
    f5Answered = m_.FileName != "marker";
    m_.FileName = before;
    ClickGo();
  });
  ClickGo();
  EXPECT_TRUE(watch.AllDone());
  EXPECT_FALSE(f5Answered);
  EXPECT_TRUE(Ui().Daons1->isEnabled());
  EXPECT_TRUE(Ui().Spiral1->isEnabled());
}

TEST_F(RunLoopTest, EnterStartsAnIdleRunAndEscapeStopsIt) {
  Open();
  Activate();
  StepWatch watch(m_);
  // Enter does not stop a run, nor Escape start one.
  watch.At(2, [&] { QTest::keyClick(form_.get(), Qt::Key_Return); });
  watch.At(4, [&] { QTest::keyClick(form_.get(), Qt::Key_Escape); });
  QTest::keyClick(form_.get(), Qt::Key_Escape);
  EXPECT_EQ(m_.Time, 0);
  QTest::keyClick(form_.get(), Qt::Key_Return);
  EXPECT_TRUE(watch.AllDone());
  EXPECT_EQ(m_.Time, 4);
  EXPECT_EQ(State(), Idle);
}

TEST_F(RunLoopTest, EnterInTheMemoIsANewLineNotAPressOfGo) {
  Open();
  Activate();
  Ui().Comment->setFocus();
  Ui().Comment->setPlainText("a");
  Ui().Comment->moveCursor(QTextCursor::End);
  QTest::keyClick(Ui().Comment, Qt::Key_Return);
  EXPECT_EQ(Ui().Comment->toPlainText(), "a\n");
  EXPECT_EQ(m_.Time, 0);
  EXPECT_TRUE(m_.Stopped);
}

TEST_F(RunLoopTest, EveryRunMakesAStepAndTimeCarriesOnFromRunToRun) {
  Open();
  // Pressed before the first step: the loop still makes one.
  QTimer::singleShot(0, [&] { ClickGo(); });
  ClickGo();
  EXPECT_EQ(m_.Time, 1);
  EXPECT_EQ(State(), Idle);

  StepWatch watch(m_);
  watch.At(4, [&] { ClickGo(); });
  ClickGo();
  EXPECT_EQ(m_.Time, 4);
  EXPECT_EQ(watch.seen, (std::vector<int>{2, 3, 4}));
}

TEST_F(RunLoopTest, TwoPressesBetweenTwoStepsNestANewLoopThatTheNextPressEndsWithTheOld) {
  Open();
  StepWatch outer(m_);
  std::unique_ptr<StepWatch> inner;
  int innerEnded = -1;
  GoState betweenPresses{}, innerRunning{};
  outer.At(3, [&] {
    // A timer is not called again while it is being called: the new loop needs its own.
    inner = std::make_unique<StepWatch>(m_);
    inner->At(7, [&] {
      innerRunning = State();
      ClickGo();
    });
    ClickGo();  // stop
    betweenPresses = State();
    ClickGo();  // and start again: this loop runs inside the old one's delivery of events
    innerEnded = m_.Time;
  });
  ClickGo();
  EXPECT_TRUE(outer.AllDone());
  ASSERT_TRUE(inner);
  EXPECT_TRUE(inner->AllDone());
  EXPECT_EQ(betweenPresses, Idle);
  EXPECT_EQ(innerRunning, Running);
  // The new loop went on from the old count, and the old loop made no step after it.
  EXPECT_EQ(innerEnded, 7);
  EXPECT_EQ(m_.Time, 7);
  EXPECT_EQ(outer.seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(inner->seen, (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(State(), Idle);
}

TEST_F(RunLoopTest, TheSpiralChosenAfterAStopBetweenTwoStepsStaysOnShow) {
  Open();
  StepWatch watch(m_);
  watch.At(3, [&] {
    ClickGo();
    Trigger("Spiral1");
  });
  ClickGo();
  EXPECT_TRUE(watch.AllDone());
  EXPECT_EQ(m_.Time, 3);
  ASSERT_TRUE(m_.SpiralMode);
  // Not the taons of the last step over it.
  EXPECT_TRUE(Shows(Picture(), Red));
  EXPECT_FALSE(Shows(Picture(), Lime));
  EXPECT_FALSE(Ui().Go->isEnabled());
}

// --- Faults --------------------------------------------------------------------------------

TEST_F(RunLoopTest, AFaultShowsTheErrorAndLeavesTheRunningLookUntilTheNextPress) {
  Open(Collided);
  ClickGo();
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_EQ(errors_[0],
            QString(DivisionByZeroMessage) + " in step 1: taons 1 and 2 are at one position.");
  EXPECT_EQ(State(), Running);
  EXPECT_EQ(m_.Time, 0);
  EXPECT_EQ(Ui().Go->text(), "Stop");

  ClickGo();  // only back to idle
  EXPECT_EQ(State(), Idle);
  EXPECT_EQ(errors_.size(), 1);

  ClickGo();  // a new run, which faults again
  EXPECT_EQ(errors_.size(), 2);
  EXPECT_EQ(State(), Running);
}

// Stop, Open and Go between two steps: the new run faults at once, inside the old one.
TEST_F(RunLoopTest, ARunStartedInsideAnotherFaultsOnceAndTheOldOneEndsWhereItFaulted) {
  Open();
  WriteStructure("collided.gwo", StructureOf(0.01L, Collided));
  StepWatch outer(m_);
  outer.At(3, [&] {
    ClickGo();
    opens_ = {QPath("collided.gwo")};
    Trigger("Open1");
    ClickGo();
  });
  ClickGo();
  EXPECT_TRUE(outer.AllDone());
  // The old run made no step on the faulted state, so it neither faulted again, with its own
  // step 4, nor wrote its count over the step the fault left.
  ASSERT_EQ(errors_.size(), 1) << errors_.join("; ").toStdString();
  EXPECT_EQ(errors_[0],
            QString(DivisionByZeroMessage) + " in step 1: taons 1 and 2 are at one position.");
  EXPECT_EQ(m_.Time, 0);
  EXPECT_EQ(Ui().LTime->text(), "0");
  EXPECT_EQ(State(), Running);

  ClickGo();  // only back to idle, as after any fault
  EXPECT_EQ(State(), Idle);
  EXPECT_EQ(errors_.size(), 1);
}

// --- What each step reads ------------------------------------------------------------------

// A control changed after step 3: steps 1 to 3 run with `before`, 4 to 6 with `after`.
struct ControlChange {
  const char* name;
  std::function<void(const MainFormControls&)> change;
  RunControls after;
};

class EachStep : public RunLoopTest, public ::testing::WithParamInterface<ControlChange> {};

TEST_P(EachStep, UsesTheControlsAsTheyAreAtItsStart) {
  const ControlChange& c = GetParam();
  const RunControls before{Formula::PE, true, false};
  Open();
  Model twin = m_;
  StepWatch watch(m_);
  watch.At(3, [&] { c.change(Ui()); });
  watch.At(6, [&] { ClickGo(); });
  ClickGo();
  ASSERT_EQ(m_.Time, 6);

  int count = 0;
  for (int step = 1; step <= 6; ++step) RunStep(twin, count, step <= 3 ? before : c.after);
  for (int i = 1; i <= 48; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m_.DaoX[i], twin.DaoX[i]);
    EXPECT_EQ(m_.DaoY[i], twin.DaoY[i]);
    EXPECT_EQ(m_.DaoZ[i], twin.DaoZ[i]);
    EXPECT_EQ(m_.DaoV[i], twin.DaoV[i]);
    EXPECT_EQ(m_.DaoU[i], twin.DaoU[i]);
    EXPECT_EQ(m_.DaoW[i], twin.DaoW[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    RunLoopTest, EachStep,
    ::testing::Values(
        ControlChange{"BlockadeOff",
                      [](const MainFormControls& ui) { ui.Blockade->setChecked(false); },
                      {Formula::PE, false, false}},
        ControlChange{"CoolOn",
                      [](const MainFormControls& ui) { ui.Cool->setChecked(true); },
                      {Formula::PE, true, true}},
        ControlChange{"EGravons",
                      [](const MainFormControls& ui) { ui.EGravons->setChecked(true); },
                      {Formula::E, true, false}},
        ControlChange{"PESGravons",
                      [](const MainFormControls& ui) { ui.PESGravons->setChecked(true); },
                      {Formula::PES, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunLoopTest, WithNoTimeStepCoolOnlyShrinksTheVelocities) {
  Open(Small, 0);
  Ui().Cool->setChecked(true);
  Ui().Blockade->setChecked(false);
  const Model before = m_;
  StepWatch watch(m_);
  watch.At(10, [&] { ClickGo(); });
  ClickGo();
  ASSERT_EQ(m_.Time, 10);
  for (const TaonValues& t : Small) {
    SCOPED_TRACE(t.i);
    long double v = before.DaoV[t.i], u = before.DaoU[t.i], w = before.DaoW[t.i];
    for (int k = 0; k < 10; ++k) {
      v *= CoolFactor(true);
      u *= CoolFactor(true);
      w *= CoolFactor(true);
    }
    EXPECT_EQ(m_.DaoX[t.i], before.DaoX[t.i]);
    EXPECT_EQ(m_.DaoY[t.i], before.DaoY[t.i]);
    EXPECT_EQ(m_.DaoZ[t.i], before.DaoZ[t.i]);
    EXPECT_EQ(m_.DaoV[t.i], v);
    EXPECT_EQ(m_.DaoU[t.i], u);
    EXPECT_EQ(m_.DaoW[t.i], w);
    EXPECT_LT(std::abs(m_.DaoV[t.i]) + std::abs(m_.DaoU[t.i]) + std::abs(m_.DaoW[t.i]),
              std::abs(v / CoolFactor(true)) + std::abs(u / CoolFactor(true)) +
                  std::abs(w / CoolFactor(true)));
  }
}

TEST_F(RunLoopTest, DoubleClicksOnTheStepCountMakeItFollowTheRunAndFreezeItAgain) {
  Open();
  EXPECT_FALSE(form_->LiveTimeLabel());
  StepWatch watch(m_);
  QStringList shown;
  for (int t = 1; t <= 9; ++t) watch.At(t, [&] { shown << Ui().LTime->text(); });
  // Each action runs after its step has been shown; the next step follows the new state.
  watch.At(3, [&] {
    shown << Ui().LTime->text();
    QTest::mouseDClick(Ui().LTime, Qt::LeftButton);
  });
  watch.At(6, [&] {
    shown << Ui().LTime->text();
    QTest::mouseDClick(Ui().LTime, Qt::LeftButton);
  });
  watch.At(9, [&] {
    shown << Ui().LTime->text();
    ClickGo();
  });
  ClickGo();
  EXPECT_EQ(shown, QStringList({"0", "0", "0", "4", "5", "6", "6", "6", "6"}));
  EXPECT_EQ(Ui().LTime->text(), "6");
  EXPECT_FALSE(form_->LiveTimeLabel());
}

// Painted after every step, the followed count held a run to the pace of the window's
// repaints: a few thousand steps a second, where the run makes a hundred thousand.
TEST_F(RunLoopTest, AFollowedStepCountIsPaintedOnceADisplayFrameAndLastWithTheLastStep) {
  Open();
  QTest::mouseDClick(Ui().LTime, Qt::LeftButton);
  ASSERT_TRUE(form_->LiveTimeLabel());
  QStringList painted;
  EventWatch paints(Ui().LTime, QEvent::Paint, [&] { painted << Ui().LTime->text(); });
  const int steps = 400;
  StopAfter(steps);
  QElapsedTimer run;
  run.start();
  ClickGo();
  const qint64 ms = run.elapsed();
  EXPECT_EQ(Ui().LTime->text(), QString::number(steps));
  EXPECT_LE(painted.size(), 2 + ms / DrawingArea::FrameMs) << "in " << ms << " ms";
  QTest::qWait(3 * DrawingArea::FrameMs);
  ASSERT_FALSE(painted.isEmpty());
  EXPECT_EQ(painted.back(), QString::number(steps));
}

// Each new text of the count asked the panel to lay itself out again, an event to post and
// deliver at every step: a run of two taons went at half its pace while the count was followed.
TEST_F(RunLoopTest, AFollowedStepCountAsksNoLayoutOfItsPanelAtEveryStep) {
  Open();
  QTest::mouseDClick(Ui().LTime, Qt::LeftButton);
  ASSERT_TRUE(form_->LiveTimeLabel());
  int layouts = 0;
  EventWatch requests(Ui().Panel1, QEvent::LayoutRequest, [&] { ++layouts; });
  const int steps = 400;
  StopAfter(steps);
  ClickGo();
  EXPECT_EQ(Ui().LTime->text(), QString::number(steps));
  EXPECT_LT(layouts, steps / 10);
}

// --- The time step box ---------------------------------------------------------------------

TEST_F(RunLoopTest, TheTimeStepBoxTakesOnlyDigitsSignsAndSeparatorsFromTheKeyboard) {
  Open();
  Activate();
  QLineEdit* box = Ui().EditDT;
  box->setFocus();
  box->clear();
  QTest::keyClicks(box, "1a2.E+5 -3,x");
  EXPECT_EQ(box->text(), "12.5-3,");
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->text(), "12.5-3");
  // Pasted text is not filtered.
  QGuiApplication::clipboard()->setText("e7");
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "12.5-3e7");
}

TEST_F(RunLoopTest, LeavingTheTimeStepBoxConvertsItsTextOrShowsTheErrorAndKeepsDt) {
  struct Case {
    const char* text;
    bool valid;
    long double dt;
  };
  const Case cases[] = {
      {"0.25", true, 0.25L}, {"-0.5", true, -0.5L}, {"1E-3", true, 0.001L}, {"", false, 0},
      {"-", false, 0},       {"1.2.3", false, 0},   {"0,5", false, 0},  // not the locale's
                                                                        // separator
  };
  Open();
  Activate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    errors_.clear();
    m_.Dt = 0.01L;
    Ui().EditDT->setFocus();
    Ui().EditDT->setText(c.text);
    Ui().FName->setFocus();
    if (c.valid) {
      EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
      EXPECT_EQ(m_.Dt, c.dt);
    } else {
      EXPECT_EQ(errors_,
                QStringList(QString("'%1' is not a valid floating point value").arg(c.text)));
      EXPECT_EQ(m_.Dt, 0.01L);
    }
  }
}

TEST_F(RunLoopTest, EnterWhileTypingATimeStepRunsWithTheOldOneAndKeepsTheBox) {
  Open(Small, 0.01L);
  Activate();
  QLineEdit* box = Ui().EditDT;
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, "0.5");
  StepWatch watch(m_);
  bool focusDuring = false;
  long double dtDuring = -1;
  watch.At(2, [&] {
    focusDuring = box->hasFocus();
    dtDuring = m_.Dt;
    QTest::keyClick(box, Qt::Key_Escape);  // Escape in the box stops the run
  });
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_TRUE(watch.AllDone());
  EXPECT_EQ(m_.Time, 2);
  EXPECT_TRUE(focusDuring);
  EXPECT_EQ(dtDuring, 0.01L);
  EXPECT_TRUE(box->hasFocus());
  EXPECT_EQ(box->text(), "0.5");
  EXPECT_EQ(m_.Dt, 0.01L);
  Ui().FName->setFocus();
  EXPECT_EQ(m_.Dt, 0.5L);
}

// --- Closing ---------------------------------------------------------------------------------

struct CloseWay {
  const char* name;
  std::function<void(TMainForm&)> close;
};

class ClosingDuringARun : public RunLoopTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(ClosingDuringARun, WaitsUntilTheRunHasStopped) {
  Open();
  StepWatch watch(m_);
  bool visibleAfterClose = false;
  watch.At(2, [&] { GetParam().close(*form_); });
  watch.At(3, [&] { GetParam().close(*form_); });  // and again, impatiently
  watch.At(4, [&] {
    visibleAfterClose = form_->isVisible();
    ClickGo();
  });
  ClickGo();
  EXPECT_TRUE(watch.AllDone());
  EXPECT_TRUE(visibleAfterClose);
  EXPECT_EQ(m_.Time, 4);
  EXPECT_FALSE(form_->isVisible());
  // A close that seemed to do nothing would be tried again and forgotten, and the window would
  // vanish at a stop long after, with the run's result unsaved: it says what it waits for, once.
  EXPECT_EQ(notices_, QStringList{"The window closes once the run is stopped."});
}

INSTANTIATE_TEST_SUITE_P(RunLoopTest, ClosingDuringARun,
                         ::testing::Values(CloseWay{"Close", [](TMainForm& f) { f.close(); }},
                                           CloseWay{"Exit",
                                                    [](TMainForm& f) { f.Ui().Exit1->trigger(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The notice that the window waits for the run leaves the keys with the window: the Escape that
// stops the run closes the window. The notice took the keys, and that Escape only closed it.
TEST_F(RunLoopTest, EscapeAfterTheCloseNoticeStopsTheRunAndTheWindowCloses) {
  const UiSeams scripted = Seams();
  ResetSeams();
  const auto shown = Seams().ShowNotice;
  Seams() = scripted;
  Seams().ShowNotice = [&](QWidget* p, const QString& s, bool warning, bool takeKeys) {
    notices_ << s;
    shown(p, s, warning, takeKeys);
  };
  Open();
  Activate();
  StepWatch watch(m_);
  watch.At(2, [&] { form_->close(); });
  watch.At(4, [&] {
    QWidget* keys = QApplication::focusWidget();
    QTest::keyClick(keys ? keys : QApplication::activeWindow(), Qt::Key_Escape);
  });
  watch.At(8, [&] { ClickGo(); });  // the run goes on: stopped, to end the test
  ClickGo();
  EXPECT_EQ(notices_, QStringList{"The window closes once the run is stopped."});
  EXPECT_EQ(m_.Time, 4);
  EXPECT_FALSE(form_->isVisible());
}

// Closed during a run started inside another, which then faults: the fault is shown once, and
// the window closes once both have ended.
TEST_F(RunLoopTest, ClosingDuringARunInsideAnotherThatFaultsClosesAfterOneErrorBox) {
  Open();
  WriteStructure("collided.gwo", StructureOf(0.01L, Collided));
  StepWatch outer(m_);
  std::unique_ptr<StepWatch> inner;
  outer.At(3, [&] {
    inner = std::make_unique<StepWatch>(m_);
    inner->At(6, [&] {
      form_->close();
      opens_ = {QPath("collided.gwo")};
      Trigger("Open1");
    });
    ClickGo();
    ClickGo();
  });
  ClickGo();
  EXPECT_TRUE(outer.AllDone());
  ASSERT_TRUE(inner);
  EXPECT_TRUE(inner->AllDone());
  EXPECT_EQ(errors_.size(), 1) << errors_.join("; ").toStdString();
  EXPECT_EQ(notices_, QStringList{"The window closes once the run is stopped."});
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(RunLoopTest, ClosingWhenIdleClosesAtOnce) {
  Open();
  form_->close();
  EXPECT_FALSE(form_->isVisible());
}

}  // namespace
