// The commands that turn, zoom and shift the picture, and the window's repaint logic.
#pragma once

#include "model/model.h"
#include "view/canvas.h"
#include "view/view_state.h"

// Draws the current view: the spiral in spiral mode, the taons otherwise.
void RedrawView(Model& m, Canvas& c, const ViewState& v);

enum class AngleButton { DaoTeta, DaoTeta1, DaoPsi, DaoPsi1, DaoPhi, DaoPhi1 };
void AngleButtonClick(Model& m, ViewState& v, Canvas& c, AngleButton b);

void DaoStopClick(Model& m, ViewState& v, Canvas& c);
void DaoForvardClick(Model& m, ViewState& v, Canvas& c);
void DaoBackClick(Model& m, ViewState& v, Canvas& c);

void Left1Click(Model& m, ViewState& v, Canvas& c);
void Right1Click(Model& m, ViewState& v, Canvas& c);
void Up1Click(Model& m, ViewState& v, Canvas& c);
void Down1Click(Model& m, ViewState& v, Canvas& c);
void MoveToCenterClick(Model& m, ViewState& v, Canvas& c);

// Toggles ShowSpinFlag; draws nothing.
void ShowSpinClick(ViewState& v);
// Toggles ShowNumbersFlag, then redraws.
void ShowNumbersOfPointsClick(Model& m, ViewState& v, Canvas& c);
// A tick of the 300 ms timer: redraws while ShowSpin is on.
void TimerTimer(Model& m, const ViewState& v, Canvas& c);
// Sets AngleStep and ScaleStep from the track bar's position; outside 0..10 nothing changes.
void TrackBarChange(ViewState& v, int position);

enum class MouseButton { Left, Right, Middle };
void FormMouseDown(ViewState& v, MouseButton b, int x, int y);
void FormMouseUp(Model& m, ViewState& v, Canvas& c, MouseButton b, int x, int y);

// CenterX := half the window's outer width, CenterY := half the top of the bottom panel,
// each rounded to the nearest integer, a half to even.
void FitCenter(Model& m, int outerWidth, int panTop);

// The widths and heights of the bottom controls, from the left edge of Panel1 within Pan and
// the height of PageControl.
struct BottomLayout {
  int FNameWidth, CommentHeight, CommentWidth, PageControlWidth, TableWidth, ColumnWidth;
  friend bool operator==(const BottomLayout&, const BottomLayout&) = default;
};
BottomLayout FitBottomControls(int panel1Left, int pageControlHeight);

// The model's part of a repaint (the caller has already called FitCenter): the spiral, or in
// taons mode FileName := StartFileName and the taons. True when the listing must be refilled.
bool FormPaintView(Model& m, ViewState& v, Canvas& c);
