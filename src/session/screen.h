// The controls a session's commands change or read, besides the picture: the window shows
// them; the tests record them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "simulation/run_step.h"
#include "view/svg_canvas.h"
#include "view/view_state.h"

class Screen {
 public:
  virtual ~Screen() = default;
  // The structure's name in FName.
  virtual void ShowFileName(const std::string& text) = 0;
  // The time step in EditDT.
  virtual void ShowTimeStep(const std::string& text) = 0;
  // The step count in LTime.
  virtual void ShowTime(int time) = 0;
  virtual void EnableGo(bool enabled) = 0;
  // The velocity reset's button, and whether it shows that the velocities were reset.
  virtual void EnableNull(bool enabled) = 0;
  virtual void ShowVelocitiesReset() = 0;
  // Go's caption and kind, the lamps, and the commands a run disables, for a run or for idle.
  virtual void ShowRunning(bool running) = 0;
  // The memo shows these lines, unless it shows them already.
  virtual void ShowCommentary(const std::vector<std::string>& lines) = 0;
  // The memo's lines if the person has typed in it since it was last shown; nothing otherwise.
  virtual std::optional<std::vector<std::string>> TypedCommentary() = 0;
  // A structure was loaded: what was recorded of the last one (the energy plot) starts afresh.
  virtual void StructureLoaded() = 0;
  // The listing filled afresh from the model.
  virtual void RefreshListing() = 0;
  // What the run's controls say now: read afresh at every step.
  virtual RunControls CurrentRunControls() = 0;
  // Whether a picture drawn now would reach the screen: the run loop leaves the steps between
  // two frames of the display undrawn, since nobody could see them.
  virtual bool FrameDue() { return true; }
  // The window's part of one turn of the run loop before the step: the state it starts from is
  // the one a load in the last turn's events left.
  virtual void BeforeRunStep() {}
  // The window's part of one turn of the run loop after the step and the picture: the listing,
  // the live step count, and every pending event (other commands run there).
  virtual void AfterStep() = 0;
  // The trajectory's recording ended by itself, on a write error (`failed`) or on a load: the
  // check mark goes, the message says so and why, and the run goes on.
  virtual void ShowRecordingStopped(const std::string& message, bool failed) = 0;
  // A run stopped itself, once it had settled or made the steps asked for: the message says
  // why and at which step; what stopped it is disarmed.
  virtual void ShowStoppedItself(const std::string& message) = 0;
  // A message that leaves the window working: a run goes on under it.
  virtual void ShowNotice(const std::string& message) = 0;
  // The picture shown, for a file: a canvas of its size that lays texts out as the drawing
  // area's font does, for the same picture as vector shapes; and its pixels as they are, as
  // PNG. Throws FileError.
  virtual SvgCanvas ShownAsVectors() = 0;
  virtual void SaveShownPixels(const std::string& name) = 0;
  // The view's mirrors of the window (the contour switch, the erase rectangle) made current.
  virtual void SyncView(ViewState& view) = 0;
};
