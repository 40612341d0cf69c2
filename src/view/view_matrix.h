// The rotation matrix of the view angles and the projection of a turned point to a pixel.
#pragma once

#include "model/model.h"

// M11..M33 from the turn angles Teta, Psi, Phi: the product Rx(Teta)·Ry(Psi)·Rz(Phi).
void TurnMatrix(Model& m);
// The same from the view angles ViewTeta, ViewPsi, ViewPhi.
void ViewMatrix(Model& m);

// Screen points beyond this are clamped; they stay off every window and their sums cannot overflow.
inline constexpr int ScreenLimit = 1 << 28;

// Nearest integer, halves to even; NaN and values beyond ScreenLimit clamp to -/+ScreenLimit,
// so an exploding simulation never turns into an undefined conversion.
int RoundToScreen(long double v);
// Whether RoundToScreen clamped v: the point is not where it belongs, only off the area.
inline bool Clamped(int v) {
  return v <= -ScreenLimit || v >= ScreenLimit;
}

// A point turned by the matrix, and where it lands on the screen before rounding: the first
// turned coordinate goes right, the third down; the second is depth and is not drawn.
struct Projection {
  long double X, Y, Z;
  long double ScreenX, ScreenY;
};
Projection ProjectPoint(const Model& m, long double x, long double y, long double z);
