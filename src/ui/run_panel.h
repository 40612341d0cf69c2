// The run controls of Panel1: the formula, Contour, the step count, Show Listing, Cool, the
// velocity reset, the time step box, the two lamps and Go.
#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QTimer>
#include <functional>

#include "simulation/run_step.h"

struct MainFormControls;

class RunPanel : public QObject {
 public:
  // Creates the controls in ui.Panel1 and files them in `ui`.
  RunPanel(MainFormControls& ui, QObject* parent);

  // OK: Enter presses Go (the classic default button); Cancel: Escape presses it.
  enum class ButtonKind { Ok, Cancel };
  ButtonKind GoKind() const { return goKind_; }

  // What the formula buttons, Blockade and Cool say now.
  RunControls Controls() const;
  // Go, the lamps and the velocity reset for a run, or for idle.
  void ShowRunning(bool running);
  void ShowVelocitiesReset();
  // The step count follows the run (toggled by a double-click on it) or waits for its end.
  bool LiveTime() const { return liveTime_; }
  void ToggleLiveTime() { liveTime_ = !liveTime_; }
  // The step count, shown at once.
  void ShowTime(int time);
  // The step count of a run that it follows: its text after every step, painted at most once a
  // display frame and always with the last.
  void ShowLiveTime(int time);

  // A typed character of the time step box; it is not inserted when this turns it into Escape.
  std::function<void(QChar&)> OnTimeStepKey;
  std::function<void()> OnTimeDoubleClick;

  // Go enabled or not, its tip saying what it does or what it waits for.
  void EnableGo(bool enabled);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void ExposeTime();
  void ExposeLamps(bool running);
  void SetGoKind(ButtonKind kind);
  void SetNullCaption(const QString& caption);

  MainFormControls& ui_;
  ButtonKind goKind_ = ButtonKind::Ok;
  QIcon okGlyph_;
  bool liveTime_ = false;
  QElapsedTimer sinceTimePainted_;
  QTimer pendingTimePaint_;
};
