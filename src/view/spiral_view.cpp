// The spiral view: the 19-point chain of tetrahedra, turned in place by the turn angles.
#include "view/spiral_view.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "figures/figures.h"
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

void DrawEdges(const Model& m, Canvas& c) {
  for (const Path& path : Edges) {
    c.SetPen(path.color);
    bool first = true;
    for (int k : path.points) {
      if (first)
        c.MoveTo(m.ScreenX[k], m.ScreenY[k]);
      else
        c.LineTo(m.ScreenX[k], m.ScreenY[k]);
      first = false;
    }
  }
}

}  // namespace

void TurnSpiralPoints(Model& m, int count) {
  const int last = std::min(count, MaxTaons);
  for (int k = 1; k <= last; ++k) {
    // Turns accumulate in the stored points, each with its own rounding.
    const Projection p = ProjectPoint(m, m.ViewX[k], m.ViewY[k], m.ViewZ[k]);
    m.ViewX[k] = p.X;
    m.ViewY[k] = p.Y;
    m.ViewZ[k] = p.Z;
    m.ScreenX[k] = RoundToScreen(p.ScreenX);
    m.ScreenY[k] = RoundToScreen(p.ScreenY);
  }
}

void DrawSpiral(Model& m, Canvas& c, const ViewState& v) {
  TurnMatrix(m);
  EraseView(m, c, v);
  if (m.FigureKind != 1) return;
  TurnSpiralPoints(m, SpiralPoints);
  DrawEdges(m, c);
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
