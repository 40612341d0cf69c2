// The rotation matrix of the view angles and the projection of a turned point to a pixel.
#include "view/view_matrix.h"

#include <cmath>

namespace {

void BuildMatrix(Model& m, long double t, long double p, long double f) {
  const long double ct = cosl(t), st = sinl(t);
  const long double cp = cosl(p), sp = sinl(p);
  const long double cf = cosl(f), sf = sinl(f);
  m.M11 = cp * cf;
  m.M12 = -cp * sf;
  m.M13 = sp;
  m.M21 = st * sp * cf + ct * sf;
  m.M22 = -st * sp * sf + ct * cf;
  m.M23 = -st * cp;
  m.M31 = -ct * sp * cf + st * sf;
  m.M32 = ct * sp * sf + st * cf;
  m.M33 = ct * cp;
}

}  // namespace

void TurnMatrix(Model& m) {
  BuildMatrix(m, m.Teta, m.Psi, m.Phi);
}

void ViewMatrix(Model& m) {
  BuildMatrix(m, m.ViewTeta, m.ViewPsi, m.ViewPhi);
}

int RoundToScreen(long double v) {
  if (std::isnan(v)) return -ScreenLimit;
  if (v <= -ScreenLimit) return -ScreenLimit;
  if (v >= ScreenLimit) return ScreenLimit;
  // The default rounding mode, halves to even. lrintl is one instruction; nearbyintl saves and
  // restores the whole floating-point environment, and the views round a few hundred points
  // at every step of a run. The inexact flag it may raise is never looked at.
  return static_cast<int>(lrintl(v));
}

Projection ProjectPoint(const Model& m, long double x, long double y, long double z) {
  Projection p;
  p.X = m.M11 * x + m.M12 * y + m.M13 * z;
  p.Y = m.M21 * x + m.M22 * y + m.M23 * z;
  p.Z = m.M31 * x + m.M32 * y + m.M33 * z;
  const long double halfScaledX = p.X * m.Scale / 2;
  const long double halfScaledZ = p.Z * m.Scale / 2;
  p.ScreenX = m.CenterX + halfScaledX + m.ShiftX;
  p.ScreenY = m.CenterY + halfScaledZ + m.ShiftY;
  return p;
}
