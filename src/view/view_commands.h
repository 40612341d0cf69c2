// The commands that turn, zoom and shift the picture, and the window's repaint logic.
#pragma once

#include "model/model.h"
#include "view/canvas.h"
#include "view/view_state.h"

// Draws the current view: the spiral in spiral mode, the taons otherwise.
void RedrawView(Model& m, Canvas& c, const ViewState& v);

// The six turn buttons: each turns by one AngleStep about one axis, in one sense.
enum class AngleButton { DaoTeta, DaoTeta1, DaoPsi, DaoPsi1, DaoPhi, DaoPhi1 };
// Turns the picture by one step of the button's angle and redraws; the angle is then cleared.
void Turn(Model& m, ViewState& v, Canvas& c, AngleButton b);
// Clears the three turn angles (ending a spin) and redraws.
void StopTurning(Model& m, ViewState& v, Canvas& c);
// Scale up by three ScaleSteps; redraws.
void ZoomIn(Model& m, ViewState& v, Canvas& c);
// Scale down by three ScaleSteps, or divided by ScaleStep once that would come near zero.
void ZoomOut(Model& m, ViewState& v, Canvas& c);

enum class ShiftDirection { Left, Right, Up, Down };
// Moves the picture by one ShiftStep; redraws.
void Shift(Model& m, ViewState& v, Canvas& c, ShiftDirection d);
// Scale back to 120 and the shift to nothing; redraws.
void MoveToCentre(Model& m, ViewState& v, Canvas& c);

// Toggles ShowSpinFlag; draws nothing.
void ToggleSpin(ViewState& v);
// Toggles ShowNumbersFlag, then redraws.
void ToggleNumbers(Model& m, ViewState& v, Canvas& c);
// A tick of the 300 ms timer: redraws while ShowSpin is on.
void SpinTick(Model& m, const ViewState& v, Canvas& c);
// Sets AngleStep and ScaleStep from the slider's position; outside 0..10 nothing changes.
void SetStepsFromSlider(ViewState& v, int position);

enum class MouseButton { Left, Right, Middle };
// Remembers where a drag began, for the button that began it.
void StartDrag(ViewState& v, MouseButton b, int x, int y);
// Turns (and with the right button zooms) by the drag's length in steps; redraws.
void EndDrag(Model& m, ViewState& v, Canvas& c, MouseButton b, int x, int y);

// CenterX := half the window's outer width, CenterY := half the top of the bottom panel,
// each rounded to the nearest integer, a half to even.
void FitCenter(Model& m, int outerWidth, int panTop);

// The model's part of a repaint (the caller has already called FitCenter): the spiral, or in
// taons mode FileName := StartFileName and the taons. True when the listing must be refilled.
bool RepaintView(Model& m, ViewState& v, Canvas& c);
