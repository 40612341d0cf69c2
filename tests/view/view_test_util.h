// Shared helpers of the view tests: readable colours and a model at the first window's view.
#pragma once

#include <ostream>

#include "model/model.h"
#include "view/canvas.h"
#include "view/view_state.h"

inline void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "rgb(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

// The first window: Scale 120, all angles 0, centre (302, 98), no shift, the area 604 × 196.
inline Model FirstViewModel() {
  Model m;
  m.TaonCount = MaxTaons;
  m.Scale = 120;
  m.CenterX = 302;
  m.CenterY = 98;
  m.FigureKind = 1;
  return m;
}

inline ViewState FirstViewState() {
  ViewState v;
  v.ShiftStep = 5.0L;
  v.ScaleStep = 3.0L;
  v.AngleStep = 0.01L;
  v.AreaRight = 604;
  v.AreaBottom = 196;
  return v;
}
