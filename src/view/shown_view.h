// Pictures of the view drawn on a canvas other than the window's: the view as it is shown now,
// and the view of a structure set up from a few numbers, as orvendel-sim draws it.
#pragma once

#include <optional>
#include <utility>

#include "model/model.h"
#include "view/canvas.h"
#include "view/view_state.h"

// Draws the current view as the screen shows it now, on another canvas. The model is left as
// it is: the spiral's points are drawn where they stand, without the turn a drawing adds.
void DrawShownView(const Model& m, Canvas& c, const ViewState& v);

// A view chosen by numbers: a picture of width × height pixels.
struct PictureSetup {
  int width = 596, height = 196;           // the window's drawing area at its designed size
  long double teta = 0, psi = 0, phi = 0;  // the view angles, or the spiral's turn, radians
  long double scale = 120;
  long double shiftX = 0, shiftY = 0;  // pixels, to the right and downwards
  // The origin's pixel before the shift; none: the middle of the picture. The window's is half
  // its outer width, frame included, and half the drawing area's height.
  std::optional<std::pair<int, int>> center;
  bool numbers = false;
  bool contour = true;
  bool spiral = false;  // the built-in spiral, turned once by the angles, instead of the taons
};

// Puts the setup into `m` (the angles, the scale, the centre; for the spiral the figure built
// afresh) and returns the view state to draw with: RedrawView(m, canvas, state).
ViewState PrepareView(Model& m, const PictureSetup& s);
