// Seeded random input for the window tests: what it sends, and what a crash or a hang prints.
#pragma once

#include <QtTest/qtestspontaneevent.h>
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

#include "simulation/fault.h"
#include "ui/about_box.h"
#include "ui/edit_dlg.h"
#include "ui/main_form.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace random_input {

// --- What a failure, a crash or a hang prints ----------------------------------------------

// The seed, the event and the last events, kept ready to print from a signal handler or from
// the watchdog's thread.
class Trail {
 public:
  static Trail& Get() {
    static Trail trail;
    return trail;
  }
  void Set(std::string text) {
    std::lock_guard<std::mutex> hold(lock_);
    text_ = std::move(text);
  }
  std::string Text() {
    std::lock_guard<std::mutex> hold(lock_);
    return text_;
  }
  // Never waits: a crash inside Set prints nothing rather than hang.
  void Print() {
    if (!lock_.try_lock()) return;
    if (!text_.empty()) {
      const std::string out = "\n" + text_ + "\n";
      [[maybe_unused]] const ssize_t n = ::write(2, out.data(), out.size());
    }
    lock_.unlock();
  }

 private:
  std::mutex lock_;
  std::string text_;
};

#if !defined(__SANITIZE_ADDRESS__)
inline void PrintTrailAndDie(int signal) {
  Trail::Get().Print();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}
#endif

// The sanitizers report a fault themselves and then call back; elsewhere the signal does.
inline void PrintTrailOnCrash() {
  static bool installed = false;
  if (installed) return;
  installed = true;
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback([] { Trail::Get().Print(); });
#else
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(s, PrintTrailAndDie);
#endif
}

// Ends the program with the trail when no new input has begun for too long: one input that
// does not return (a run nobody can stop, a dialog nobody can close) would hang the suite.
class Watchdog {
 public:
  explicit Watchdog(int seconds) : limitMs_(seconds * 1000LL) {
    Beat();
    thread_ = std::thread([this] { Watch(); });
  }
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }
  void Beat() { last_ = NowMs(); }

 private:
  static long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void Watch() {
    while (!done_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (NowMs() - last_ > limitMs_) {
        std::fprintf(stderr, "\nrandom input: the last input has not returned within %lld s\n",
                     limitMs_ / 1000);
        Trail::Get().Print();
        std::_Exit(3);
      }
    }
  }

  const long long limitMs_;
  std::atomic<long long> last_{0};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// QTest warns about every event that no widget took, which is most random input.
QtMessageHandler previousHandler = nullptr;
void DropUnacceptedEventWarnings(QtMsgType type, const QMessageLogContext& context,
                                 const QString& text) {
  if (text.contains("not accepted by receiving widget")) return;
  // What the offscreen platform cannot do, said once per window or popup.
  for (const char* said : {"propagateSizeHints", "does not support raise()", "grabbing the"})
    if (text.contains(said)) return;
  if (previousHandler) previousHandler(type, context, text);
}

// --- The input ---------------------------------------------------------------------------------

struct Key {
  int key;
  Qt::KeyboardModifiers mods;
};

inline const char* ButtonName(Qt::MouseButton b) {
  return b == Qt::LeftButton ? "left" : b == Qt::RightButton ? "right" : "middle";
}

inline QString NameOf(const QWidget* w) {
  if (!w) return "none";
  QString name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
  const QWidget* p = w->parentWidget();
  if (w->objectName().isEmpty() && p && !p->objectName().isEmpty())
    name = p->objectName() + "/" + name;
  if (!w->isWindow()) name += " in " + w->window()->objectName();
  return name;
}

class RandomInput {
 public:
  RandomInput(Model& m, unsigned seed, int events, Watchdog& watchdog)
      : m_(m), rng_(seed), seed_(seed), events_(events), watchdog_(watchdog) {}

  void Attach(TMainForm& window) { window_ = &window; }
  unsigned Next(unsigned n) { return rng_() % n; }

  // Sends every event, then closes what is open and stops what runs; returns when all the
  // inputs have returned.
  void Run() {
    Schedule();
    while (!finished_) QCoreApplication::processEvents();
  }

  void Note(const std::string& what) {
    last_.push_back(what);
    if (last_.size() > 30) last_.pop_front();
    UpdateTrail();
  }
  const std::string& Problem() const { return problem_; }
  std::string Summary() const {
    std::ostringstream out;
    out << "seed " << seed_ << ": " << index_ << " events, " << runs_ << " runs (" << maxDepth_
        << " inputs deep at most), " << activations_ << " activations, " << closes_
        << " closes of the window";
    for (const auto& [what, n] : opened_) out << ", " << n << " x " << what;
    return out.str();
  }

 private:
  // The next step runs from the innermost event loop: a run's loop or a dialog's exec() is
  // driven from inside, as the user's own input would be.
  void Schedule() {
    QTimer::singleShot(0, &anchor_, [this] { Step(); });
  }

  void Step() {
    ++depth_;
    maxDepth_ = std::max(maxDepth_, depth_);
    watchdog_.Beat();
    if (problem_.empty()) CheckConsistent();
    if (!window_->isVisible()) {
      Note("the window was closed: shown again");
      window_->show();
    }
    if (index_ < events_ && problem_.empty()) {
      Schedule();
      current_ = index_++;
      CountFronts();
      SendOne();
    } else if (!Unwind()) {
      Schedule();
    } else {
      finished_ = true;
    }
    --depth_;
  }

  // What is consistent after every input, so that a failure names the input that broke it.
  void CheckConsistent() {
    const MainFormControls& ui = window_->Ui();
    const bool stopLook = ui.Go->text() == "Stop";
    if (stopLook == m_.Stopped || (window_->GoKind() == TMainForm::ButtonKind::Cancel) != stopLook)
      Fail("Go shows '" + ui.Go->text().toStdString() + "' while Stopped is " +
           (m_.Stopped ? "true" : "false"));
    for (long double v : {m_.Scale, m_.Teta, m_.Psi, m_.Phi, m_.ShiftX, m_.ShiftY})
      if (!std::isfinite(v)) Fail("the view has a value that is not finite");
    if (!m_.Stopped && runWasStopped_) ++runs_;
    runWasStopped_ = m_.Stopped;
  }

  void Fail(const std::string& what) {
    if (!problem_.empty()) return;
    problem_ = "after event " + std::to_string(index_ - 1) + ": " + what;
    Note("INCONSISTENT " + problem_);
  }

  // Keys go to the active window, as they would for a user who clicked on it first.
  void CountFronts() {
    QWidget* front = Front();
    if (front != QApplication::activePopupWidget() && QApplication::activeWindow() != front) {
      ++activations_;
      front->activateWindow();
    }
    if (front != lastFront_ && front != window_) ++opened_[front->metaObject()->className()];
    lastFront_ = front;
  }

  // One move towards the idle window; true once there is nothing left to close or stop.
  bool Unwind() {
    if (++unwindSteps_ > 10000) {
      Fail("the window could not be brought back to idle");
      return true;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
      Note("end: close " + NameOf(popup).toStdString());
      popup->close();
      return false;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
      Note("end: reject " + NameOf(modal).toStdString());
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
      return false;
    }
    if (!m_.Stopped) {
      Note("end: Go to stop the run");
      if (!window_->Ui().Go->isEnabled()) Fail("a run goes on and Go is disabled");
      QTest::mouseClick(window_->Ui().Go, Qt::LeftButton);
      return false;
    }
    return depth_ == 1;  // every input before this one has returned
  }

  QWidget* Front() const {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return window_;
  }

  void SendOne() {
    QWidget* front = Front();
    const unsigned kind = Next(100);
    if (kind < 45) return SendKey(front);
    QPoint at;
    QWidget* target = PickPoint(front, at);
    if (!target) return SendKey(front);  // a window too small to click on
    const Qt::MouseButton button = PickButton();
    const Qt::KeyboardModifiers mods = Next(8) == 0 ? Qt::ControlModifier : Qt::NoModifier;
    if (kind < 70) return Click(target, at, button, mods);
    if (kind < 78) return DoubleClick(target, at, button, mods);
    if (kind < 89) return Drag(front, target, at, button, mods);
    if (kind < 97) return Wheel(target, at, mods);
    if (kind < 99) return Resize(front);
    return Close(front);
  }

  // As a window manager does it; the dialogs keep their fixed size.
  void Resize(QWidget* front) {
    const QSize size(Next(1200), Next(900));
    Note(Header() + "resize " + NameOf(front).toStdString() + " to " +
         std::to_string(size.width()) + "x" + std::to_string(size.height()));
    front->resize(size);
  }

  // The close button of the title bar; a closed main window is shown again at the next step.
  void Close(QWidget* front) {
    Note(Header() + "close " + NameOf(front).toStdString());
    if (front == window_) ++closes_;
    front->close();
  }

  Key PickKey() {
    static const int Arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    static const int Plain[] = {Qt::Key_Return, Qt::Key_Enter,    Qt::Key_Escape,
                                Qt::Key_Tab,    Qt::Key_Backtab,  Qt::Key_Backspace,
                                Qt::Key_Delete, Qt::Key_Space,    Qt::Key_Home,
                                Qt::Key_End,    Qt::Key_PageDown, Qt::Key_PageUp};
    static const int Commands[] = {Qt::Key_A, Qt::Key_C, Qt::Key_V,
                                   Qt::Key_X, Qt::Key_Z, Qt::Key_S};
    static const int Signs[] = {Qt::Key_Period, Qt::Key_Comma, Qt::Key_Minus, Qt::Key_Plus};
    switch (Next(10)) {
      case 0:
      case 1:
        return {Arrows[Next(4)], Next(2) ? Qt::ControlModifier : Qt::NoModifier};
      case 2:
        return {Qt::Key_F2 + static_cast<int>(Next(7)), Qt::NoModifier};
      case 3:
      case 4: {
        const int key = Plain[Next(std::size(Plain))];
        const Qt::KeyboardModifiers mods = key == Qt::Key_Backtab ? Qt::ShiftModifier
                                           : key == Qt::Key_Enter ? Qt::KeypadModifier
                                                                  : Qt::NoModifier;
        return {key, mods};
      }
      case 5:
        return {Commands[Next(std::size(Commands))], Qt::ControlModifier};
      case 6:
        return {Qt::Key_0 + static_cast<int>(Next(10)), Qt::NoModifier};
      case 7:
        return {Signs[Next(std::size(Signs))], Qt::NoModifier};
      default:
        return {Qt::Key_A + static_cast<int>(Next(26)),
                Next(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier};
    }
  }

  void SendKey(QWidget* front) {
    const Key key = PickKey();
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && focus->window() == front ? focus : front;
    Note(Header() + "key " + QKeySequence(key.key | key.mods).toString().toStdString() + " -> " +
         NameOf(target).toStdString());
    QTest::keyClick(target, static_cast<Qt::Key>(key.key), key.mods);
  }

  Qt::MouseButton PickButton() {
    const unsigned b = Next(10);
    return b < 6 ? Qt::LeftButton : b < 8 ? Qt::RightButton : Qt::MiddleButton;
  }

  // A point inside one of the front window's visible widgets, given to the widget that is on
  // top there, in its coordinates.
  // The part of a widget that lies inside the front window, in the window's coordinates.
  static QRect Reachable(QWidget* w, QWidget* front) {
    if (w != front && (w->window() != front || !w->isVisible())) return {};
    return QRect(w->mapTo(front, QPoint(0, 0)), w->size()) & front->rect();
  }

  // A point inside the reachable part of one of the front window's visible widgets, given to
  // the widget that is on top there, in its coordinates; null when no point can be reached.
  QWidget* PickPoint(QWidget* front, QPoint& at) {
    std::vector<std::pair<QWidget*, QRect>> candidates;
    // A run ends only by Go or Escape; aim at Go often enough that runs stay short.
    if (front == window_ && !m_.Stopped && Next(6) == 0)
      candidates.emplace_back(window_->Ui().Go, Reachable(window_->Ui().Go, front));
    if (candidates.empty() || candidates.front().second.isEmpty()) {
      candidates.clear();
      for (QWidget* w : front->findChildren<QWidget*>())
        if (const QRect r = Reachable(w, front); !r.isEmpty()) candidates.emplace_back(w, r);
      if (const QRect r = Reachable(front, front); !r.isEmpty()) candidates.emplace_back(front, r);
      if (candidates.empty()) return nullptr;
    }
    const QRect r = candidates[Next(candidates.size())].second;
    const QPoint inFront = r.topLeft() + QPoint(Next(r.width()), Next(r.height()));
    QWidget* target = front->childAt(inFront);
    if (!target) target = front;
    at = target->mapFrom(front, inFront);
    return target;
  }

  std::string Where(QWidget* target, QPoint at, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    return std::string(ButtonName(b)) + (mods ? "+ctrl" : "") + " at " + std::to_string(at.x()) +
           "," + std::to_string(at.y()) + " on " + NameOf(target).toStdString();
  }

  // The press, a context menu as the desktop gives one for the right button, the release.
  void Click(QWidget* target, QPoint at, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    Note(Header() + "click " + Where(target, at, b, mods));
    QPointer<QWidget> alive(target);
    QTest::mousePress(target, b, mods, at);
    if (alive && b == Qt::RightButton) ContextMenu(target, at, mods);
    if (alive) QTest::mouseRelease(target, b, mods, at);
  }

  void ContextMenu(QWidget* target, QPoint at, Qt::KeyboardModifiers mods) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at), mods);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
  }

  void DoubleClick(QWidget* target, QPoint at, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    Note(Header() + "double-click " + Where(target, at, b, mods));
    QPointer<QWidget> alive(target);
    QTest::mousePress(target, b, mods, at);
    if (alive) QTest::mouseRelease(target, b, mods, at);
    if (alive) QTest::mouseDClick(target, b, mods, at);
  }

  // Pressed on the target, moved anywhere over the front window and released there; the
  // pressed widget keeps the mouse throughout, as a grab does.
  void Drag(QWidget* front, QWidget* target, QPoint at, Qt::MouseButton b,
            Qt::KeyboardModifiers mods) {
    const QPoint end = target->mapFrom(
        front, QPoint(Next(std::max(1, front->width())), Next(std::max(1, front->height()))));
    const int moves = 1 + static_cast<int>(Next(4));
    Note(Header() + "drag " + Where(target, at, b, mods) + " to " + std::to_string(end.x()) + "," +
         std::to_string(end.y()));
    QPointer<QWidget> alive(target);
    QTest::mousePress(target, b, mods, at);
    for (int i = 1; i <= moves && alive; ++i) QTest::mouseMove(target, at + (end - at) * i / moves);
    if (alive) QTest::mouseRelease(target, b, mods, end);
  }

  void Wheel(QWidget* target, QPoint at, Qt::KeyboardModifiers mods) {
    const int delta = (Next(2) ? 120 : -120) * static_cast<int>(1 + Next(3));
    Note(Header() + "wheel " + std::to_string(delta) + " at " + std::to_string(at.x()) + "," +
         std::to_string(at.y()) + " on " + NameOf(target).toStdString());
    QWheelEvent event(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
  }

  std::string Header() const {
    return "#" + std::to_string(current_) + (m_.Stopped ? " " : " (running) ");
  }

  void UpdateTrail() {
    std::ostringstream out;
    out << "random input: seed " << seed_ << ", event " << index_ << " of " << events_
        << "; replay with ORVENDEL_RANDOM_INPUT_SEEDS=" << seed_
        << " ORVENDEL_RANDOM_INPUT_EVENTS=" << events_ << "\nlast events:\n";
    for (const std::string& e : last_) out << "  " << e << "\n";
    Trail::Get().Set(out.str());
  }

  TMainForm* window_ = nullptr;
  Model& m_;
  std::mt19937 rng_;
  const unsigned seed_;
  const int events_;
  Watchdog& watchdog_;
  QObject anchor_;
  int index_ = 0;    // the next event's
  int current_ = 0;  // the event being sent
  int depth_ = 0;
  int maxDepth_ = 0;
  int unwindSteps_ = 0;
  int runs_ = 0;
  int activations_ = 0;
  int closes_ = 0;
  bool runWasStopped_ = true;
  bool finished_ = false;
  QWidget* lastFront_ = nullptr;
  std::map<std::string, int> opened_;
  std::deque<std::string> last_;
  std::string problem_;
};

}  // namespace random_input
