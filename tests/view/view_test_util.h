// Shared helpers of the view tests: readable colours and a model at the first window's view.
#pragma once

#include <ostream>

#include "model/model.h"
#include "view/canvas.h"
#include "view/view_state.h"

inline void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "rgb(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

// The first window in taons mode: Scale 120, all angles 0, centre (302, 98), no shift, the area
// 604 × 196.
inline Model FirstViewModel() {
  Model m;
  m.SpiralMode = false;
  m.CenterX = 302;
  m.CenterY = 98;
  return m;
}

inline ViewState FirstViewState() {
  ViewState v;
  v.AreaRight = 604;
  v.AreaBottom = 196;
  return v;
}
