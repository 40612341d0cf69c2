// The spiral view: the 19-point chain of tetrahedra, turned in place by the turn angles.
#pragma once

#include "model/model.h"
#include "view/canvas.h"
#include "view/view_state.h"

// Turns ViewX..ViewZ of points 1 to count in place by M11..M33 and sets their ScreenX/ScreenY.
void TurnSpiralPoints(Model& m, int count);

// TurnMatrix, erase, and (FigureKind 1) the turned figure's edges and, with
// v.ShowNumbersFlag, its labels.
void DrawSpiral(Model& m, Canvas& c, const ViewState& v);

// The model's part of the "Spiral" command: spiral mode on, the figure built afresh, drawn.
// The window disables Go and Null00 itself.
void ShowSpiral(Model& m, Canvas& c, const ViewState& v);
