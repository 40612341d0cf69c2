// The two built-in structures: the 19-point tetrahedral spiral and the four-taon easy square.
#pragma once

#include "model/model.h"

struct Point3 {
  long double X, Y, Z;
};

// Divides the segment from p2 to p1 in the ratio w : 1; w = 1 gives the midpoint.
Point3 WeightedPoint(double w, const Point3& p1, const Point3& p2);

// Clears all view positions, then builds the spiral (SpiralMode on, FigureKind 1) into
// ViewX..ViewZ 1..19, or the easy square (SpiralMode off) into taons 1..4.
void MakeFigure(Model& m);
