// The two built-in structures: the 19-point tetrahedral spiral and the four-taon easy square.
#include "figures/figures.h"

#include <cmath>

#include "model/record.h"

namespace {

// In radians, 60 degrees: the corner angle of an equilateral triangle.
constexpr long double Angle = 1.0471975511965979L;
constexpr long double HalfSide = 0.5L;
constexpr long double Unit = 1.0L;
constexpr long double Factor = 2.0L;
constexpr long double SquareHalfSide = 0.212L;
constexpr long double SquareA = 5.0L;
constexpr long double SquareB = 1.5L;

// Each new point k mirrors point d through the centroid of the face (a, b, f).
struct ChainStep {
  int k, a, b, f, d;
};
// A row may name only points already placed: 1 to 5, which BuildSpiral sets itself, or the k of an
// earlier row. Moved ahead of its sources, a row would read the zeros left by MakeFigure.
constexpr ChainStep Chain[] = {
    {6, 2, 1, 5, 3},      {7, 2, 1, 6, 5},      {8, 6, 2, 7, 1},      {9, 6, 2, 8, 7},
    {10, 8, 2, 9, 6},     {11, 8, 2, 10, 9},    {12, 10, 2, 11, 8},   {13, 10, 2, 12, 11},
    {14, 12, 10, 13, 2},  {15, 12, 10, 14, 13}, {16, 14, 10, 15, 12}, {17, 14, 10, 16, 15},
    {18, 16, 10, 17, 14}, {19, 16, 10, 18, 17},
};

Point3 ViewPoint(const Model& m, int k) {
  return {m.ViewX[k], m.ViewY[k], m.ViewZ[k]};
}

void SetViewPoint(Model& m, int k, const Point3& p) {
  m.ViewX[k] = p.X;
  m.ViewY[k] = p.Y;
  m.ViewZ[k] = p.Z;
}

void BuildSpiral(Model& m) {
  // R is the circumradius of a unit triangle, 0.5 / 0.866 = 0.577, and h its height, 0.866, so h -
  // R = 0.289 is how far its centre lies from an edge.
  const long double R = HalfSide / sinl(Angle);
  const long double h = sqrtl(Unit - HalfSide * HalfSide);
  const long double c = sqrtl(h * h - HalfSide * HalfSide);

  SetViewPoint(m, 1, {0, 0, 0});
  SetViewPoint(m, 2, {Unit, 0, 0});
  SetViewPoint(m, 3, {HalfSide, 0, h});
  SetViewPoint(m, 4, {HalfSide, c, h - R});
  SetViewPoint(m, 5, {HalfSide, -c, h - R});

  for (const ChainStep& s : Chain) {
    const Point3 mid = WeightedPoint(1, ViewPoint(m, s.a), ViewPoint(m, s.b));
    // 0.289 / 0.577 = 0.5: f counts half as much as mid, which stands for two corners, so g = (0.5
    // f + mid) / 1.5 = (a + b + f) / 3.
    const double faceWeight = static_cast<double>((h - R) / R);
    const Point3 g = WeightedPoint(faceWeight, ViewPoint(m, s.f), mid);
    const Point3 d = ViewPoint(m, s.d);
    // g is halfway between d and the new point. For point 6, z = 2 * 0.096 - 0.866 = -0.674.
    SetViewPoint(m, s.k, {Factor * g.X - d.X, Factor * g.Y - d.Y, Factor * g.Z - d.Z});
  }
}

// The corners lie in the plane Y = q, 2q = 0.424 apart, numbered around the square. Unlike
// BuildSpiral, this also sets the taons themselves, with the New values equal to the Dao ones.
void BuildEasySquare(Model& m) {
  const long double q = SquareHalfSide;
  SetViewPoint(m, 1, {q, q, -q});
  SetViewPoint(m, 2, {q, q, q});
  SetViewPoint(m, 3, {-q, q, q});
  SetViewPoint(m, 4, {-q, q, -q});
  for (int i = 1; i <= 4; ++i) {
    SetPresent(m, i, true);
    m.DaoA[i] = SquareA;
    m.DaoB[i] = SquareB;
    m.DaoV[i] = m.DaoU[i] = m.DaoW[i] = 0;
    m.NewV[i] = m.DaoV[i];
    m.NewU[i] = m.DaoU[i];
    m.NewW[i] = m.DaoW[i];
    m.NewX[i] = m.DaoX[i] = m.ViewX[i];
    m.NewY[i] = m.DaoY[i] = m.ViewY[i];
    m.NewZ[i] = m.DaoZ[i] = m.ViewZ[i];
  }
}

}  // namespace

// w = 0 gives p2; w = -1 would divide by zero.
Point3 WeightedPoint(double w, const Point3& p1, const Point3& p2) {
  const long double lw = w;
  return {(lw * p1.X + p2.X) / (lw + 1), (lw * p1.Y + p2.Y) / (lw + 1),
          (lw * p1.Z + p2.Z) / (lw + 1)};
}

void MakeFigure(Model& m) {
  for (int k = 1; k <= MaxTaons; ++k) SetViewPoint(m, k, {0, 0, 0});
  if (m.SpiralMode) {
    // With another FigureKind the view positions stay at zero.
    if (m.FigureKind == 1) BuildSpiral(m);
  } else {
    BuildEasySquare(m);
  }
}
