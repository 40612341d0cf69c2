// Pictures of the view drawn on a canvas other than the window's: the view as it is shown now,
// and the view of a structure set up from a few numbers, as orvendel-sim draws it.
#include "view/shown_view.h"

#include "figures/figures.h"
#include "view/view_commands.h"

void DrawShownView(const Model& m, Canvas& c, const ViewState& v) {
  // Drawing writes screen points and turns the spiral: a copy takes both.
  Model copy = m;
  copy.Teta = copy.Psi = copy.Phi = 0;
  RedrawView(copy, c, v);
}

ViewState PrepareView(Model& m, const PictureSetup& s) {
  if (s.spiral) {
    m.SpiralMode = true;
    m.FigureKind = 1;
    MakeFigure(m);
    m.Teta = s.teta;
    m.Psi = s.psi;
    m.Phi = s.phi;
  } else {
    m.SpiralMode = false;
    m.ViewTeta = s.teta;
    m.ViewPsi = s.psi;
    m.ViewPhi = s.phi;
  }
  m.Scale = s.scale;
  m.ShiftX = s.shiftX;
  m.ShiftY = s.shiftY;
  FitCenter(m, s.width, s.height);
  if (s.center) {
    m.CenterX = s.center->first;
    m.CenterY = s.center->second;
  }
  ViewState v;
  v.ShowNumbersFlag = s.numbers;
  v.Contour = s.contour;
  v.AreaRight = s.width;
  v.AreaBottom = s.height;
  return v;
}
