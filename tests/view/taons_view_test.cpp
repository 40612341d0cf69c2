/*
 * Draws taons into an in-memory canvas and checks the lit pixels, the recorded texts and the
 * screen points left in the model. A test places taons by presence and position, and DrawTaons
 * projects the present ones into ScreenX and ScreenY, then draws dots with their contour segments,
 * then the numbers, and last the Cm label. Screen points outlive a drawing: an absent taon keeps
 * its last one, and contour segments of present taons still run to it. So what was projected
 * before a taon vanished can change the next picture, which several tests rely on.
 */
#include "view/taons_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "memory_canvas.h"
#include "view/view_matrix.h"
#include "view_test_util.h"

namespace {

using Text = MemoryCanvas::Text;

// Joins place and colour, so that one vector comparison catches a missing, an extra and a wrongly
// coloured pixel. The stream operator makes a failed comparison readable.
struct Pixel {
  int x, y;
  Rgb color;
  friend bool operator==(const Pixel&, const Pixel&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    os << "(" << p.x << ", " << p.y << ") ";
    PrintTo(p.color, &os);
    return os;
  }
};

// Every pixel that is not black, in row order.
std::vector<Pixel> Lit(const MemoryCanvas& c) {
  std::vector<Pixel> out;
  // Expected lists must be in the same order, by row and then by column, since vectors compare
  // element by element.
  for (const auto& p : c.PixelsNot(Colors::Black)) out.push_back({p.x, p.y, c.Pixel(p.x, p.y)});
  return out;
}

// The label expected after the drawing, with its text colour before its background. Tests compare
// it as a whole, so a moved or recoloured label fails them too.
const Text CmLabel{2, 2, "Cm", Colors::White, Colors::Black};

class TaonsView : public testing::Test {
 protected:
  Model m = FirstViewModel();
  ViewState v = FirstViewState();
  // Starts white, so a black pixel shows that the drawing erased the area rather than found it
  // black.
  MemoryCanvas canvas{604, 196, Colors::White};

  // Sets presence and position but not the screen point, which keeps its old value until something
  // projects the taon.
  void Place(int i, long double x, long double y, long double z) {
    m.DaoPresent[i] = true;
    m.ViewX[i] = x;
    m.ViewY[i] = y;
    m.ViewZ[i] = z;
  }
  // Scale 2 and centre (0, 0): a taon at (x, ·, z) lands on the pixel (x, z).
  void UsePixelUnits() {
    // The projection multiplies by half the scale, so a scale of 2 gives a factor of 1 and
    // positions can be written directly as pixels.
    m.Scale = 2;
    m.CenterX = 0;
    m.CenterY = 0;
  }
};

TEST_F(TaonsView, EraseFillsTheAreaBlackAndLeavesPenAndBrushBlack) {
  // Larger than the 604 by 196 view, so that the right and bottom limits show: column 603 and row
  // 195 are erased, column 604 and row 196 are not.
  MemoryCanvas big(610, 200, Colors::White);
  big.SetPen(Colors::Red);
  big.SetBrush(Colors::Red);
  EraseView(m, big, v);
  EXPECT_EQ(big.Pixel(0, 0), Colors::Black);
  EXPECT_EQ(big.Pixel(603, 195), Colors::Black);
  EXPECT_EQ(big.Pixel(604, 0), Colors::White);
  EXPECT_EQ(big.Pixel(0, 196), Colors::White);
  EXPECT_EQ(big.CountOf(Colors::Black), 604 * 196);
  EXPECT_EQ(big.Pen(), Colors::Black);
  EXPECT_EQ(big.Brush(), Colors::Black);
}

TEST_F(TaonsView, PresentTaonIsALimeDotAtItsProjectionAndDepthIsIgnored) {
  // With scale 120 and centre (302, 98), x = 1 gives 302 + 60 = 362 and z = -0.5 gives 98 - 30 =
  // 68. The dot covers that pixel and its neighbours to the right and below.
  Place(1, 1, 5, -0.5L);
  m.Teta = 0.7L;  // the turn angles belong to the spiral view
  DrawTaons(m, canvas, v);
  EXPECT_EQ(Lit(canvas), (std::vector<Pixel>{{362, 68, Colors::Lime},
                                             {363, 68, Colors::Lime},
                                             {362, 69, Colors::Lime},
                                             {363, 69, Colors::Lime}}));
  EXPECT_EQ(canvas.Texts(), std::vector<Text>{CmLabel});
  EXPECT_EQ(m.ScreenX[1], 362);
  EXPECT_EQ(m.ScreenY[1], 68);
  // The matrix is still the identity although Teta is 0.7, because the view angles, which are zero
  // here, build it for taons.
  EXPECT_EQ(m.M11, 1);
  EXPECT_EQ(m.M22, 1);
  EXPECT_EQ(m.M23, 0);
}

TEST_F(TaonsView, ScreenPointsRoundHalvesToEvenAfterScaleAndShift) {
  struct Case {
    long double x, z, scale, shiftX, shiftY;
    int sx, sy;
  };
  for (const Case& c : {Case{1, 1, 1, 0, 0, 302, 98},          // 302.5, 98.5
                        Case{3, 3, 1, 0, 0, 304, 100},         // 303.5, 99.5
                        Case{1, -0.5L, -120, 0, 0, 242, 128},  // a negative scale mirrors
                        Case{1, 1, 1, 0.25L, -0.25L, 303, 98}, Case{0, 0, 120, -5, 5, 297, 103}}) {
    // A fresh model for each case keeps scale, shift and screen points of the previous one out of
    // the result.
    Model fresh = FirstViewModel();
    m = fresh;
    m.Scale = c.scale;
    m.ShiftX = c.shiftX;
    m.ShiftY = c.shiftY;
    Place(20, c.x, 9, c.z);
    MemoryCanvas out(604, 196, Colors::White);
    DrawTaons(m, out, v);
    EXPECT_EQ(m.ScreenX[20], c.sx) << c.x << " " << c.scale;
    EXPECT_EQ(m.ScreenY[20], c.sy) << c.z << " " << c.scale;
    EXPECT_EQ(out.CountOf(Colors::Lime), 4);
    // The pixel diagonally below the point shows that the dot grows right and down from its screen
    // point, for a mirrored picture too.
    EXPECT_EQ(out.Pixel(c.sx + 1, c.sy + 1), Colors::Lime);
  }
}

TEST_F(TaonsView, ViewAnglesTurnTheTaons) {
  m.ViewTeta = std::acos(-1.0L) / 2;
  Place(3, 0, 1, 0);  // (0, 1, 0) turns to (0, 0, 1): Scale / 2 below the centre
  DrawTaons(m, canvas, v);
  EXPECT_EQ(m.ScreenX[3], 302);
  // The turned point has z = 1, so the row is 98 + 120 / 2 = 158.
  EXPECT_EQ(m.ScreenY[3], 158);
  EXPECT_NEAR(static_cast<double>(ProjectPoint(m, 0, 1, 0).Z), 1.0, 1e-18);
}

TEST_F(TaonsView, AllTaonsAbsentLeaveTheBlackAreaAndTheCmLabel) {
  m.ScreenX[5] = 10;  // stale points of absent taons draw nothing of their own
  m.ScreenY[5] = 10;
  v.ShowNumbersFlag = true;
  DrawTaons(m, canvas, v);
  // The canvas records a text and paints its cell in the brush colour without drawing glyphs, so
  // the white label on black adds no lit pixel.
  EXPECT_EQ(canvas.CountOf(Colors::Black), 604 * 196);
  EXPECT_EQ(canvas.Texts(), std::vector<Text>{CmLabel});
}

TEST_F(TaonsView, AbsentTaonsKeepTheirScreenPoints) {
  Place(1, 1, 1, 1);
  m.ScreenX[2] = 40;
  m.ScreenY[2] = 41;
  DrawTaons(m, canvas, v);
  EXPECT_EQ(m.ScreenX[2], 40);
  EXPECT_EQ(m.ScreenY[2], 41);
}

// Taon 7 present at (100, 50); taon 8 absent, last drawn at (109, 57); taon 11 absent, last drawn
// on taon 7's own point. The segment 7–8 has its midpoint at (104.5, 53.5) → (104, 54), its
// quarter points at (102.25, 51.75) → (102, 52) and (106.75, 55.25) → (107, 55); rounding the
// midpoint first would give (106, 56) for the last one. The segment 7–11 collapses onto (100, 50)
// and covers the dot's first pixel, since a taon's segments follow its dot.
TEST_F(TaonsView, ContourSegmentIsThreePixelsTowardsTheStalePointOfAnAbsentTaon) {
  UsePixelUnits();
  Place(7, 100, 0, 50);
  // Written straight into the screen point, as if taon 8 had been drawn there earlier and then
  // vanished. Its presence stays unset, so it gets no dot and the point is not projected anew.
  m.ScreenX[8] = 109;
  m.ScreenY[8] = 57;
  m.ScreenX[11] = 100;
  m.ScreenY[11] = 50;
  DrawTaons(m, canvas, v);
  EXPECT_EQ(Lit(canvas), (std::vector<Pixel>{{100, 50, Colors::Yellow},
                                             {101, 50, Colors::Lime},
                                             {100, 51, Colors::Lime},
                                             {101, 51, Colors::Lime},
                                             {102, 52, Colors::Yellow},
                                             {104, 54, Colors::Yellow},
                                             {107, 55, Colors::Yellow}}));
}

TEST_F(TaonsView, ALaterDotCoversAnEarlierSegment) {
  UsePixelUnits();
  Place(7, 100, 0, 50);
  Place(8, 102, 0, 52);
  // Untouched, their screen points would be (0, 0), and the segments 7–11 and 8–9 would light
  // pixels on the area. From (100, 50) towards (-1000, -1000) even the nearest quarter point is at
  // (-175, -212.5).
  for (int far : {9, 11}) {  // the other ends lie far outside the area
    m.ScreenX[far] = -1000;
    m.ScreenY[far] = -1000;
  }
  DrawTaons(m, canvas, v);
  // 7–8: midpoint (101, 51), quarter points (100.5, 50.5) → (100, 50) and (101.5, 51.5) → (102,
  // 52).
  EXPECT_EQ(Lit(canvas), (std::vector<Pixel>{{100, 50, Colors::Yellow},
                                             {101, 50, Colors::Lime},
                                             {100, 51, Colors::Lime},
                                             {101, 51, Colors::Yellow},
                                             {102, 52, Colors::Lime},
                                             {103, 52, Colors::Lime},
                                             {102, 53, Colors::Lime},
                                             {103, 53, Colors::Lime}}));
}

// Two contour taons and the colour expected halfway between them.
struct Segment {
  int i, j;
  Rgb color;
};

// A pentagon of taons 7 to 11 around taon 6, with taon 47 outside it. The positions keep dots and
// segment pixels apart, which the exact pixel counts need: moving one taon may make pixels
// overlap.
class Contour : public TaonsView {
 protected:
  void PlaceFigure() {
    UsePixelUnits();
    Place(7, 100, 0, 20);
    Place(8, 180, 0, 40);
    Place(9, 160, 0, 130);
    Place(10, 60, 0, 150);
    Place(11, 20, 0, 60);
    Place(6, 110, 0, 80);
    Place(47, 300, 0, 180);
  }
  // Reads the stored screen points, so it is meaningful only after a drawing. For 47–6 they are
  // (300, 180) and (110, 80), which gives (205, 130).
  Rgb Midpoint(int i, int j) const {
    return canvas.Pixel(RoundToScreen((m.ScreenX[i] + m.ScreenX[j]) / 2.0L),
                        RoundToScreen((m.ScreenY[i] + m.ScreenY[j]) / 2.0L));
  }
};

TEST_F(Contour, RingSpokesAndAxisHaveTheirColours) {
  PlaceFigure();
  DrawTaons(m, canvas, v);
  const Segment segments[] = {
      {7, 8, Colors::Yellow},   {8, 9, Colors::Yellow},  {9, 10, Colors::Yellow},
      {10, 11, Colors::Yellow}, {7, 11, Colors::Yellow}, {6, 7, Colors::Red},
      {6, 8, Colors::Red},      {6, 9, Colors::Red},     {6, 10, Colors::Red},
      {6, 11, Colors::Red},     {47, 7, Colors::Aqua},   {47, 8, Colors::Aqua},
      {47, 9, Colors::Aqua},    {47, 10, Colors::Aqua},  {47, 11, Colors::Aqua},
      {47, 6, Colors::White},
  };
  for (const Segment& s : segments) EXPECT_EQ(Midpoint(s.i, s.j), s.color) << s.i << "-" << s.j;
  // Three pixels for each of the five segments of a colour. A smaller count would mean that
  // something drawn later covers a segment.
  EXPECT_EQ(canvas.CountOf(Colors::Yellow), 5 * 3);
  EXPECT_EQ(canvas.CountOf(Colors::Red), 5 * 3);
  EXPECT_EQ(canvas.CountOf(Colors::Aqua), 5 * 3);
  EXPECT_EQ(canvas.CountOf(Colors::White), 3);
  EXPECT_EQ(canvas.CountOf(Colors::Lime), 7 * 4);
}

TEST_F(Contour, AbsentApexDrawsNoSpokesButTheAxisStillReachesIt) {
  PlaceFigure();
  DrawTaons(m, canvas, v);  // taon 6's screen point is now stored
  // The spokes belong to taon 6 and go with it. The axis belongs to taon 47, which is still
  // present, and reads the point (110, 80) kept from the first drawing.
  m.DaoPresent[6] = false;
  MemoryCanvas again(604, 196, Colors::White);
  DrawTaons(m, again, v);
  EXPECT_EQ(again.CountOf(Colors::Red), 0);
  EXPECT_EQ(again.CountOf(Colors::Yellow), 15);
  EXPECT_EQ(again.CountOf(Colors::White), 3);
  EXPECT_EQ(again.Pixel(205, 130), Colors::White);  // midpoint of (300, 180) and (110, 80)
}

// An undrawn step of a run projects the contour's taons alone: whichever of them vanishes at the
// next step, the picture drawn then is the one that projecting every taon would give.
class ContourEnds : public Contour, public testing::WithParamInterface<int> {
 protected:
  // Shifts each taon by a different distance in x, so that the contour changes shape and a point
  // left one step behind shows. It moves absent taons as well.
  void Move(Model& model) {
    for (int i : {6, 7, 8, 9, 10, 11, 47}) {
      model.ViewX[i] += 7 + i;
      model.ViewZ[i] += 3;
    }
  }
};

TEST_P(ContourEnds, AnUndrawnStepMovesWhatTheNextDrawingReads) {
  const int vanishing = GetParam();
  PlaceFigure();
  DrawTaons(m, canvas, v);
  // Both copies start from the same drawn state and differ only in which projection follows the
  // first move.
  Model every = m, ends = m;
  Move(every);
  Move(ends);
  ProjectTaons(every);
  ProjectContourEnds(ends);
  MemoryCanvas drawnEvery{604, 196, Colors::White}, drawnEnds{604, 196, Colors::White};
  for (auto [model, drawn] : {std::pair{&every, &drawnEvery}, std::pair{&ends, &drawnEnds}}) {
    // The taon vanishes before the second move, so its stored point must come from the undrawn
    // step. Taon 7 starts at column 100 and moves to 114. Had ProjectContourEnds left it out, the
    // segments from taons 6 and 47 would still run to 100.
    model->DaoPresent[vanishing] = false;
    Move(*model);
    DrawTaons(*model, *drawn, v);
  }
  EXPECT_EQ(Lit(drawnEnds), Lit(drawnEvery));
}

INSTANTIATE_TEST_SUITE_P(EveryContourTaon, ContourEnds, testing::Values(6, 7, 8, 9, 10, 11, 47));

TEST_F(Contour, UncheckedContourLeavesOnlyTheDots) {
  PlaceFigure();
  v.Contour = false;
  DrawTaons(m, canvas, v);
  EXPECT_EQ(canvas.CountOf(Colors::Lime), 7 * 4);
  EXPECT_EQ(canvas.CountOf(Colors::Black), 604 * 196 - 7 * 4);
}

TEST_F(TaonsView, NumbersStartTwoPixelsFromTheDotOnAnOpaqueBlackCell) {
  UsePixelUnits();
  Place(12, 100, 0, 50);
  // The dot covers (104, 54) to (105, 55), inside the cell that starts at (102, 52). It vanishes
  // because numbers are drawn after the dots, so only the four pixels of taon 12 remain.
  Place(13, 104, 0, 54);  // its dot lies under the cell of "12"
  v.ShowNumbersFlag = true;
  DrawTaons(m, canvas, v);
  EXPECT_EQ(canvas.Texts(), (std::vector<Text>{{102, 52, "12", Colors::Lime, Colors::Black},
                                               {106, 56, "13", Colors::Lime, Colors::Black},
                                               CmLabel}));
  EXPECT_EQ(canvas.Pixel(100, 50), Colors::Lime);
  EXPECT_EQ(canvas.Pixel(101, 51), Colors::Lime);
  EXPECT_EQ(canvas.Pixel(104, 54), Colors::Black);
  EXPECT_EQ(canvas.CountOf(Colors::Lime), 4);

  v.ShowNumbersFlag = false;
  MemoryCanvas plain(604, 196, Colors::White);
  DrawTaons(m, plain, v);
  EXPECT_EQ(plain.Texts(), std::vector<Text>{CmLabel});
  EXPECT_EQ(plain.CountOf(Colors::Lime), 8);
}

TEST_F(TaonsView, CmLabelComesLastAndCoversWhatLiesUnderIt) {
  UsePixelUnits();
  // The dot at (5, 5) lies inside the label's cell, which starts at (2, 2).
  Place(1, 5, 0, 5);
  DrawTaons(m, canvas, v);
  EXPECT_EQ(canvas.CountOf(Colors::Lime), 0);
  EXPECT_EQ(canvas.Texts().back(), CmLabel);
}

TEST_F(TaonsView, NonFiniteAndHugePositionsAreClampedOffTheArea) {
  // A value that is no number goes to the lower limit, while infinities and huge values go to the
  // limit on their own side.
  Place(1, std::numeric_limits<long double>::quiet_NaN(), 0, 0);
  // This literal needs a long double with a wider exponent range than a double.
  Place(2, 1e4000L, 0, -1e4000L);
  Place(7, std::numeric_limits<long double>::infinity(), 0, 0);  // a contour end, too
  v.ShowNumbersFlag = true;
  DrawTaons(m, canvas, v);
  EXPECT_EQ(m.ScreenX[1], -ScreenLimit);
  EXPECT_EQ(m.ScreenX[2], ScreenLimit);
  EXPECT_EQ(m.ScreenY[2], -ScreenLimit);
  EXPECT_EQ(m.ScreenX[7], ScreenLimit);
  EXPECT_EQ(canvas.CountOf(Colors::Lime), 0);
}

// Two contour ends clamped on opposite sides of the area: the halves of their clamped points
// met at 0, so a stray pixel lit the area's left column or top row, where no part of the
// segment lies.
struct ClampedEnds {
  // Positions of taons 7 and 8 before projection, at one pixel per unit from the centre (300,
  // 100).
  long double x7, z7, x8, z8;
};

class ContourClamped : public TaonsView, public testing::WithParamInterface<ClampedEnds> {};

TEST_P(ContourClamped, LightsNoPixelOnTheAreaForASegmentBeyondTheClamp) {
  UsePixelUnits();
  m.CenterX = 300;
  m.CenterY = 100;
  const ClampedEnds e = GetParam();
  Place(7, e.x7, 0, e.z7);
  Place(8, e.x8, 0, e.z8);
  // In the first case the true midpoint is near column 1e8 and the quarter points are near 3e8 and
  // -1e8, so none of the three lies on the area, though the line itself crosses row 50.
  DrawTaons(m, canvas, v);
  EXPECT_EQ(canvas.CountOf(Colors::Yellow), 0);
}

constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(FarApart, ContourClamped,
                         testing::Values(ClampedEnds{5e8L, -50, -3e8L, -50},  // would light (0, 50)
                                         ClampedEnds{-50, 5e8L, -50,
                                                     -3e8L},  // would light (250, 0)
                                         ClampedEnds{1e4000L, -50, -1e4000L, -50},
                                         ClampedEnds{NaN, 0, 5e8L, 5e8L}));  // would light (0, 0)

}  // namespace
