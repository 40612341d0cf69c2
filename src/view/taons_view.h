// The taons view: every present taon as a 2 × 2 dot, the dotted contour and the numbers.
#pragma once

#include "model/model.h"
#include "view/canvas.h"
#include "view/view_state.h"

// Black pen and brush, then fills (0, 0) .. (v.AreaRight, v.AreaBottom), right and bottom
// excluded; the pen and the brush stay black.
void EraseView(Model& m, Canvas& c, const ViewState& v);

// Projects the present taons by the view angles into ScreenX/ScreenY, and nothing more: a
// contour segment ends at an absent taon's point of the last step it was present in, drawn
// or not.
void ProjectTaons(Model& m);

// ProjectTaons for the contour's far ends alone (taons 6 to 11), the only points that a later
// drawing reads of a taon gone by then: what an undrawn step of a run needs, for an eighth of
// the projections.
void ProjectContourEnds(Model& m);

// ProjectTaons, then erases and draws dots, the contour (v.Contour), the numbers
// (v.ShowNumbersFlag) and the label "Cm".
void DrawTaons(Model& m, Canvas& c, const ViewState& v);
