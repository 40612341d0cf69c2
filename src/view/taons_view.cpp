// The taons view: every present taon as a 2 × 2 dot, the dotted contour and the numbers.
#include "view/taons_view.h"

#include <algorithm>
#include <array>
#include <string>

#include "view/view_matrix.h"

namespace {

// The contour: a ring of taons 7 to 11 with the apexes 6 and 47, each row drawn when its
// first taon is drawn.
struct ContourRow {
  int from;
  int to[5];
  int count;
  Rgb color;
};

constexpr ContourRow Contour[] = {
    {7, {8}, 1, Colors::Yellow},
    {8, {9}, 1, Colors::Yellow},
    {9, {10}, 1, Colors::Yellow},
    {10, {11}, 1, Colors::Yellow},
    {7, {11}, 1, Colors::Yellow},
    {6, {7, 8, 9, 10, 11}, 5, Colors::Red},
    {47, {7, 8, 9, 10, 11}, 5, Colors::Aqua},
    {47, {6}, 1, Colors::White},
};

// The far ends of the contour's segments: the only taons whose screen points a drawing reads once
// they are gone.
constexpr auto IsContourEnd = [] {
  std::array<bool, Model::TaonCount + 1> is{};
  for (const ContourRow& row : Contour)
    for (int k = 0; k < row.count; ++k) is[row.to[k]] = true;
  return is;
}();

// The midpoint and the two quarter points; the halves stay real until each point is rounded.
void DrawDottedSegment(Canvas& c, int xi, int yi, int xj, int yj, Rgb color) {
  // A clamped end has lost its place, and points taken from it are not on the segment: the
  // halves of two ends clamped on opposite sides meet at 0, on the area's edge.
  if (Clamped(xi) || Clamped(yi) || Clamped(xj) || Clamped(yj)) return;
  const long double mx = (static_cast<long double>(xi) + xj) / 2;
  const long double my = (static_cast<long double>(yi) + yj) / 2;
  c.SetPixel(RoundToScreen(mx), RoundToScreen(my), color);
  c.SetPixel(RoundToScreen((mx + xi) / 2), RoundToScreen((my + yi) / 2), color);
  c.SetPixel(RoundToScreen((mx + xj) / 2), RoundToScreen((my + yj) / 2), color);
}

// An absent far end is drawn towards the screen point of the last drawing it was in.
void DrawContourOf(const Model& m, Canvas& c, int i) {
  for (const ContourRow& row : Contour) {
    if (row.from != i) continue;
    for (int k = 0; k < row.count; ++k) {
      const int j = row.to[k];
      DrawDottedSegment(c, m.ScreenX[i], m.ScreenY[i], m.ScreenX[j], m.ScreenY[j], row.color);
    }
  }
}

// Taon i's screen point, by the matrix ViewMatrix made.
void ProjectTaon(Model& m, int i) {
  const Projection p = ProjectPoint(m, m.ViewX[i], m.ViewY[i], m.ViewZ[i]);
  m.ScreenX[i] = RoundToScreen(p.ScreenX);
  m.ScreenY[i] = RoundToScreen(p.ScreenY);
}

}  // namespace

void EraseView(Model&, Canvas& c, const ViewState& v) {
  c.SetPen(Colors::Black);
  c.SetBrush(Colors::Black);
  c.FillRect(0, 0, v.AreaRight, v.AreaBottom);
}

void ProjectTaons(Model& m) {
  ViewMatrix(m);
  for (int i = 1; i <= Model::TaonCount; ++i)
    if (m.DaoPresent[i]) ProjectTaon(m, i);
}

void ProjectContourEnds(Model& m) {
  bool matrixBuilt = false;
  for (int i = 1; i <= Model::TaonCount; ++i) {
    if (!IsContourEnd[i] || !m.DaoPresent[i]) continue;
    if (!matrixBuilt) ViewMatrix(m);
    matrixBuilt = true;
    ProjectTaon(m, i);
  }
}

void DrawTaons(Model& m, Canvas& c, const ViewState& v) {
  ProjectTaons(m);

  EraseView(m, c, v);

  for (int i = 1; i <= Model::TaonCount; ++i) {
    if (!m.DaoPresent[i]) continue;
    const int x = m.ScreenX[i], y = m.ScreenY[i];
    c.SetPixel(x, y, Colors::Lime);
    c.SetPixel(x + 1, y, Colors::Lime);
    c.SetPixel(x, y + 1, Colors::Lime);
    c.SetPixel(x + 1, y + 1, Colors::Lime);
    if (v.Contour) DrawContourOf(m, c, i);
  }

  if (v.ShowNumbersFlag) {
    for (int i = 1; i <= Model::TaonCount; ++i)
      if (m.DaoPresent[i])
        c.TextOut(m.ScreenX[i] + 2, m.ScreenY[i] + 2, std::to_string(i), Colors::Lime);
  }

  // The label's point never moves: the top-left corner.
  c.TextOut(2, 2, "Cm", Colors::White);
}
