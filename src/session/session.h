// A user's session: every command of the main window, on the model, the picture and the files.
// The window forwards each control to one of these and the person answers through Person.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/model.h"
#include "session/person.h"
#include "session/screen.h"
#include "simulation/diagnostics.h"
#include "simulation/trajectory.h"
#include "view/canvas.h"
#include "view/view_commands.h"
#include "view/view_state.h"

class Session {
 public:
  // `decimalSeparator` is the user's, for every number shown.
  Session(Model& m, Canvas& canvas, Person& person, Screen& screen, char decimalSeparator);

  Model& TheModel() { return m_; }
  // The view state with its mirrors of the window made current: use it for every drawing.
  ViewState& View();
  char DecimalSeparator() const { return separator_; }

  // --- Start-up and repaints ----------------------------------------------------------------
  // The first state: the start file's structure, or a built-in figure; a file error is shown
  // and skips only its own step.
  void StartUp(int outerWidth, int panTop);
  // The window asks for its contents: the current view, and in taons mode the listing.
  void Repaint(int outerWidth, int panTop);
  // The window has a new size: the centre moves and the view is drawn again.
  void Resize(int outerWidth, int panTop);

  // --- Structures ---------------------------------------------------------------------------
  // After the editor's OK has saved a structure: it is shown as a loaded one.
  void ShowNewStructure();
  // A structure file chosen by the person is read, remembered as the start structure and shown
  // with its commentary; first, text typed in the memo is offered for saving.
  void OpenStructure();
  // The same for a file the person named another way (dropped on the window); the next Open
  // offers it.
  void OpenStructureFile(const std::string& name);
  // Where the first Open looks when the program remembers no structure.
  void SetExamplesFolder(std::string folder) { examplesFolder_ = std::move(folder); }
  // The structure is written back to its file; nothing in spiral mode.
  void SaveStructure();
  // The structure is written under a name the person chooses; nothing in spiral mode.
  void SaveStructureAs();
  // The "Taons" command: the start file's structure again, or the easy square.
  void ReloadStartStructure();
  // Every velocity to zero, then Save As; only while idle in taons mode.
  void ResetVelocities();
  // The built-in spiral in place of the taons.
  void ShowSpiral();

  // --- The commentary memo ------------------------------------------------------------------
  // The memo's text changed, by the person or by a load.
  void CommentaryChanged() { commentChanged_ = true; }
  bool CommentChanged() const { return commentChanged_; }
  // The memo lost the focus to another control: after a change, asks whether to save `lines`.
  void LeaveCommentary(const std::vector<std::string>& lines);
  // Text typed into the memo and not yet answered for, which loading another commentary or
  // closing the window would lose without a word: the memo's question is asked first. Open and
  // OpenStructureFile ask it themselves; New asks it before the editor opens.
  void LeaveTypedCommentary();

  // --- The run ------------------------------------------------------------------------------
  // Go: while idle, starts a run and returns when it has ended; while running, stops it after
  // the step in progress. A run stops by itself at the largest step count, and neither Go nor
  // StepOnce makes a step beyond it. A run started between two steps of another (a stop and a
  // start) ends that one with it, where it ends or faults.
  void PressGo();
  // One turn of the run loop while idle: one step, the picture, the listing and the count. It
  // ends idle, after a fault too: unlike a run's, nothing is left running to stop.
  void StepOnce();
  // The energies, accelerations and centre of the state now, under the formula checked now,
  // and its simulated time; numbered with the step count a run in progress goes on from, which
  // a structure loaded between its steps does not set back.
  Diagnostics DiagnoseNow();
  // The threads a step of the state now takes, with the controls now.
  int StepThreads();
  // The time step box lost the focus: its text becomes the time step, unless it is still the
  // text the box was filled with.
  void CommitTimeStep(const std::string& text);

  // Asks for a limit of the accelerations and speeds: a run then stops after the first step whose
  // accelerations and speeds are all below it (armed during a run, the step just made counts)
  // and says so, which disarms it. Asked while armed, it disarms without asking. A text that is
  // not a number above 0 throws and leaves it disarmed. While armed, each step also works out the
  // accelerations once more.
  void ToggleStopWhenSettled();
  bool StopsWhenSettled() const { return settleBelow_.has_value(); }
  // Asks for a number of steps: the runs from now on stop by themselves once they have made that
  // many steps in all and say so, which disarms it (single steps do not count). Asked while
  // armed, it disarms without asking. A text that is not a whole number from 1 on throws and
  // leaves it disarmed.
  void ToggleStopAfterSteps();
  bool StopsAfterSteps() const { return stepsLeft_ > 0; }

  // --- Closing ------------------------------------------------------------------------------
  // The window is to close; true when it may. While Go has not returned (a run goes on, or its
  // question waits) it closes once Go has returned: the screen says so, once, and false.
  // Otherwise text typed in the memo is offered for saving first (LeaveTypedCommentary); a save
  // that fails is shown, and false, the text still in the memo.
  bool MayClose();
  // Once Go has returned: true, once, when a close was asked for while it ran.
  bool CloseDueAfterGo();
  // Go has been pressed and has not yet returned, presses of it during its run included.
  bool GoInProgress() const { return goPresses_ > 0; }

  // --- The exports --------------------------------------------------------------------------
  // What an export dialog offers: `chosen`, the name last chosen in it, or before that the name
  // of the structure file without ".gwo" followed by `ending` ("-energy.csv"); in spiral mode,
  // where no structure is loaded, nothing but `chosen`.
  std::string OfferedExportName(const std::string& chosen, const std::string& ending) const;

  // Export Picture...: the person chooses a file, first offered beside the structure, then the
  // one chosen last until another structure loads; a ".svg" name takes the view shown as vector
  // shapes, a ".png" one the pixels shown. Any other name throws and writes nothing.
  void ExportPicture();
  // Record Trajectory...: a recording in progress ends; otherwise the person chooses an extended
  // XYZ file, first offered beside the structure, then the one chosen last until another
  // structure loads, and the recording starts in it with every `every`-th step. Throws
  // FileError, recording nothing.
  void ToggleRecording(int every);
  // Records the state now, after every `every`-th step of the runs and single steps that
  // follow and the state each run ends at without a fault into `name`, as extended XYZ,
  // replacing a recording in progress. Throws FileError.
  void StartRecording(const std::string& name, int every = 1);
  void StopRecording();
  bool Recording() const { return recorder_ != nullptr; }
  // The energy plot's Save Data... and Save Picture...: `asker` chooses the file to write its
  // samples as CSV or its charts as PNG to, first offered beside the structure, then the one
  // chosen last until another structure loads; nothing when cancelled. A picture's name that
  // does not end in ".png" throws, and is offered next all the same: PNG bytes under another
  // kind's name, such as .svg, are a file its readers refuse.
  std::optional<std::string> ChoosePlotDataFile(Person& asker);
  std::optional<std::string> ChoosePlotPictureFile(Person& asker);

  // --- The view -----------------------------------------------------------------------------
  void Turn(AngleButton b);
  void StopTurning();
  void ZoomIn();
  void ZoomOut();
  void Shift(ShiftDirection d);
  void MoveToCentre();
  void ToggleSpin();
  void ToggleNumbers();
  void SpinTick();
  void SetStepsFromSlider(int position);
  void StartDrag(MouseButton b, int x, int y);
  void EndDrag(MouseButton b, int x, int y);
  // Positions or velocities in the listing's value columns.
  void ToggleListedVelocities();
  bool ListsVelocities() const { return listsVelocities_; }

 private:
  void SwitchToTaonsView();
  // Another structure is in the model: what was kept of the last one goes.
  void StructureReplaced();
  void ShowLoadedStructure();
  void ShowFileName();
  void ShowTimeStep();
  bool ReadStartFileOrCreateIt();
  void LoadStartStructure();
  // The start file's structure read and applied; false when it is missing and the easy square
  // stands in for it.
  bool ReadStartStructure();
  void LoadCommentaryOf(const std::string& structureName);
  void SaveStructureAsChosen();
  void RunLoop();
  // The picture and the listing of the state a run stopped or faulted at.
  void ShowStateStoppedAt();
  // After every step: the clock, and the recording, whose frame waits with `hold`; a failed
  // write ends the recording, never the run, and the screen says why.
  void StepMade(const RunControls& controls, bool hold = false);
  // A run ended on the state now without a fault, after a step with these controls: the
  // recording has that state, whatever its interval, and every frame held is written.
  void RecordRunsEnd(const RunControls& controls);
  // The recording's held frames written, with the same end on a failed write.
  void WriteHeldFrames();
  // `write` to the recording, if one goes on; a failed write ends it and the screen says why.
  void Record(const std::function<void()>& write);
  // A recording is of one structure: its step numbers would begin again in the same file.
  void EndRecordingOnLoad();
  // Counts a run step made, before the events that may start another run inside this one, whose
  // steps count on from it; true when it was the last one asked for.
  bool CountRunStep();
  // After each run step and its events: whether the run has to stop now since it has made the
  // steps asked for (`stepsDone`), has settled or has filled the loop's step count `count`; if
  // so, disarms what stopped it and says so.
  bool StopsItselfNow(const RunControls& controls, bool stepsDone, int count);
  // No step fits in the step count any more: the person is told how to go on.
  bool StepCountFull();

  Model& m_;
  Canvas& canvas_;
  Person& person_;
  Screen& screen_;
  char separator_;
  ViewState view_;
  bool commentChanged_ = false;
  bool listsVelocities_ = false;
  // The open dialog offers the name last chosen in it.
  std::string openDialogName_;
  // A commentary that was there but could not be read, which the memo must not be saved over.
  std::string unreadCommentary_;
  // Where the first Open looks when no structure is remembered.
  std::string examplesFolder_;
  std::unique_ptr<TrajectoryRecorder> recorder_;
  // A step faulted since the last step made: the state now is one no step made (with Blockade
  // some taons have moved), which the recording must not take as a run's end.
  bool faultedSinceStep_ = false;
  // The files that leave the session, each offered in a dialog of its own.
  enum class Export { Picture, Trajectory, PlotData, PlotPicture };
  static constexpr int ExportKinds = 4;
  // `asker` chooses the file of `kind` to write: first offered beside the structure, then the one
  // chosen last until another structure loads.
  std::optional<std::string> ChooseExportFile(Person& asker, Export kind);
  // The file of each kind chosen last for this structure.
  std::array<std::string, ExportKinds> exportNames_;
  // The simulated time, through every change of the time step.
  RunClock clock_;
  // The limit of the accelerations and speeds below which a run stops, and the text last typed.
  std::optional<long double> settleBelow_;
  // The accelerations the check whether the run has settled worked out, for the next step.
  AccelerationMemo settleMemo_;
  std::string settleText_ = "1E-6";
  // The run steps still to make before a run stops, 0 when disarmed, and the count last asked
  // for, which the next question offers.
  int stepsLeft_ = 0, stepsAsked_ = 10000;
  // The presses of Go that have not returned, and whether a close waits for them.
  int goPresses_ = 0;
  bool closeAfterGo_ = false;
  // The runs started so far: a run whose events started another one ends with it.
  int runsStarted_ = 0;
  // The count of the run in progress, innermost, that its next step goes on from, unless it was
  // stopped (and another may start from the count now); none while idle.
  const int* runCount_ = nullptr;
};

// The folder of the structure the next start loads, where a save dialog first opens; empty
// when none is remembered.
std::string FolderOfStartStructure(const Model& m);

// The structure just read or written becomes the one the next start loads.
void RememberAsStartStructure(Model& m, const std::string& name);
