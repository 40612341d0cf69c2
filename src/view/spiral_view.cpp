// The spiral view: the 19-point chain of tetrahedra, turned in place by the turn angles.
#include "view/spiral_view.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "figures/figures.h"
#include "view/clip_segment.h"
#include "view/taons_view.h"
#include "view/view_matrix.h"

namespace {

constexpr int SpiralPoints = 19;

// Each path moves the pen to its first point and draws through the rest. The first red path
// starts where the white edge 1–2 left the pen.
struct Path {
  Rgb color;
  std::initializer_list<int> points;
};

const Path Edges[] = {
    {Colors::White, {1, 2}},   {Colors::Red, {2, 3, 1}},
    {Colors::Red, {1, 4}},     {Colors::Red, {2, 4, 3, 4}},
    {Colors::Red, {1, 5}},     {Colors::Red, {2, 5, 3, 5}},
    {Colors::Red, {1, 6}},     {Colors::Red, {2, 6, 6, 5}},
    {Colors::Red, {1, 7}},     {Colors::Red, {2, 7, 7, 6}},
    {Colors::Red, {2, 8}},     {Colors::Red, {6, 8, 7, 8}},
    {Colors::Red, {2, 9}},     {Colors::Red, {6, 9, 8, 9}},
    {Colors::White, {2, 10}},  {Colors::Red, {8, 10, 9, 10}},
    {Colors::Red, {2, 11}},    {Colors::Red, {8, 11, 10, 11}},
    {Colors::Red, {2, 12}},    {Colors::Red, {10, 12, 11, 12}},
    {Colors::Red, {2, 13}},    {Colors::Red, {10, 13, 12, 13}},
    {Colors::Red, {10, 14}},   {Colors::Red, {12, 14, 13, 14}},
    {Colors::Red, {10, 15}},   {Colors::Red, {12, 15, 14, 15}},
    {Colors::White, {10, 16}}, {Colors::Red, {14, 16, 15, 16}},
    {Colors::Red, {10, 17}},   {Colors::Red, {14, 17, 16, 17}},
    {Colors::Red, {10, 18}},   {Colors::Red, {16, 18, 17, 18}},
    {Colors::Red, {10, 19}},   {Colors::Red, {16, 19, 18, 19}},
};

// A point's pixel rounded but not clamped: where an edge to it must head.
struct Spot {
  long double x, y;
};

bool WithinClamp(const Spot& s) {
  return std::fabs(s.x) < ScreenLimit && std::fabs(s.y) < ScreenLimit;
}

// Beyond this a pixel keeps no digit as small as the screen: where an edge between two such
// pixels crosses the screen is not known.
constexpr long double FarthestCut = 0x1p60L;

// Cuts the segment a–b down to the square that screen points are clamped to (Liang and Barsky);
// false when none of it lies there or its ends are not numbers to cut. With both ends outside,
// where it crosses is told by their difference, which says nothing once they are too far out.
bool ClipToClamp(Spot& a, Spot& b) {
  const long double dx = b.x - a.x, dy = b.y - a.y;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  const long double farthest =
      std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
  if (!WithinClamp(a) && !WithinClamp(b) && farthest >= FarthestCut) return false;
  // Measured from a far end, the near one would drown in its digits.
  if (!WithinClamp(a) && WithinClamp(b)) {
    std::swap(a, b);
    const bool cut = ClipToClamp(a, b);
    std::swap(a, b);
    return cut;
  }
  const long double limit = ScreenLimit;
  return ClipSegment(a.x, a.y, b.x, b.y, -limit, -limit, limit, limit);
}

void DrawEdges(const Model& m, const Spot* spots, Canvas& c) {
  for (const Path& path : Edges) {
    c.SetPen(path.color);
    int from = 0;
    bool penAtFrom = false;
    for (int k : path.points) {
      if (from == 0) {
        c.MoveTo(m.ScreenX[k], m.ScreenY[k]);
        penAtFrom = true;
      } else if (WithinClamp(spots[from]) && WithinClamp(spots[k])) {
        if (!penAtFrom) c.MoveTo(m.ScreenX[from], m.ScreenY[from]);
        c.LineTo(m.ScreenX[k], m.ScreenY[k]);
        penAtFrom = true;
      } else {
        // A clamped end would turn the edge towards a corner of the clamp: only the part
        // within it is drawn, in the edge's own direction.
        Spot a = spots[from], b = spots[k];
        if (ClipToClamp(a, b)) {
          c.MoveTo(RoundToScreen(a.x), RoundToScreen(a.y));
          c.LineTo(RoundToScreen(b.x), RoundToScreen(b.y));
        }
        penAtFrom = false;
      }
      from = k;
    }
  }
}

// TurnSpiralPoints, also giving each point's unclamped pixel in spots[k] when spots is given.
void TurnAndProject(Model& m, int count, Spot* spots) {
  const int last = std::min(count, MaxTaons);
  for (int k = 1; k <= last; ++k) {
    // Turns accumulate in the stored points, each with its own rounding.
    const Projection p = ProjectPoint(m, m.ViewX[k], m.ViewY[k], m.ViewZ[k]);
    m.ViewX[k] = p.X;
    m.ViewY[k] = p.Y;
    m.ViewZ[k] = p.Z;
    m.ScreenX[k] = RoundToScreen(p.ScreenX);
    m.ScreenY[k] = RoundToScreen(p.ScreenY);
    if (spots) spots[k] = {rintl(p.ScreenX), rintl(p.ScreenY)};
  }
}

}  // namespace

void TurnSpiralPoints(Model& m, int count) {
  TurnAndProject(m, count, nullptr);
}

void DrawSpiral(Model& m, Canvas& c, const ViewState& v) {
  TurnMatrix(m);
  EraseView(m, c, v);
  if (m.FigureKind != 1) return;
  Spot spots[SpiralPoints + 1];
  TurnAndProject(m, SpiralPoints, spots);
  DrawEdges(m, spots, c);
  if (v.ShowNumbersFlag) {
    for (int k = 1; k <= SpiralPoints; ++k)
      c.TextOut(m.ScreenX[k], m.ScreenY[k], std::to_string(k), Colors::Lime);
  }
}

void ShowSpiral(Model& m, Canvas& c, const ViewState& v) {
  m.SpiralMode = true;
  MakeFigure(m);
  DrawSpiral(m, c, v);
}
