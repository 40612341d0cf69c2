// Cutting a line down to a rectangle, for the drawings and the canvases.
#pragma once

#include <algorithm>
#include <type_traits>

// Cuts the segment a–b to the rectangle [left, right] × [top, bottom] (Liang and Barsky); false
// when none of it lies there.
template <class Real>
bool ClipSegment(Real& ax, Real& ay, Real& bx, Real& by, std::type_identity_t<Real> left,
                 std::type_identity_t<Real> top, std::type_identity_t<Real> right,
                 std::type_identity_t<Real> bottom) {
  const Real dx = bx - ax, dy = by - ay;
  const Real p[] = {-dx, dx, -dy, dy};
  const Real q[] = {ax - left, right - ax, ay - top, bottom - ay};
  Real enter = 0, leave = 1;
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const Real t = q[k] / p[k];
    if (p[k] < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
  }
  if (enter > leave) return false;
  const Real fromX = ax + enter * dx, fromY = ay + enter * dy;
  bx = ax + leave * dx;
  by = ay + leave * dy;
  ax = fromX;
  ay = fromY;
  return true;
}
