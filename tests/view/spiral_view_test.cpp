#include "view/spiral_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "figures/figures.h"
#include "memory_canvas.h"
#include "view/view_matrix.h"
#include "view_test_util.h"

namespace {

using Text = MemoryCanvas::Text;

class SpiralView : public testing::Test {
 protected:
  Model m = FirstViewModel();
  ViewState v = FirstViewState();
  MemoryCanvas canvas{604, 196, Colors::White};
  Model built;

  void SetUp() override {
    m.SpiralMode = true;
    MakeFigure(m);
    built = m;
  }
};

// The built point k turned about the X axis by t, as a column vector.
void ExpectTurnedAboutX(const Model& m, const Model& built, long double t) {
  for (int k = 1; k <= 19; ++k) {
    const long double y = std::cos(t) * built.ViewY[k] - std::sin(t) * built.ViewZ[k];
    const long double z = std::sin(t) * built.ViewY[k] + std::cos(t) * built.ViewZ[k];
    EXPECT_NEAR(static_cast<double>(m.ViewX[k]), static_cast<double>(built.ViewX[k]), 1e-16) << k;
    EXPECT_NEAR(static_cast<double>(m.ViewY[k]), static_cast<double>(y), 1e-16) << k;
    EXPECT_NEAR(static_cast<double>(m.ViewZ[k]), static_cast<double>(z), 1e-16) << k;
  }
}

TEST_F(SpiralView, LabelsStartExactlyAtThePointsWhateverThePresenceFlags) {
  v.ShowNumbersFlag = true;
  DrawSpiral(m, canvas, v);
  const std::vector<Text>& texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 19u);
  EXPECT_EQ(texts[1], (Text{362, 98, "2", Colors::Lime, Colors::Black}));
  EXPECT_EQ(texts[2], (Text{332, 150, "3", Colors::Lime, Colors::Black}));
  for (int k = 1; k <= 19; ++k) {
    EXPECT_EQ(texts[k - 1].text, std::to_string(k));
    EXPECT_EQ(texts[k - 1].x, m.ScreenX[k]);
    EXPECT_EQ(texts[k - 1].y, m.ScreenY[k]);
  }
  for (int k = 20; k <= MaxTaons; ++k) EXPECT_EQ(m.ScreenX[k], 0) << k;  // neither turned nor drawn
}

TEST_F(SpiralView, ZeroTurnLeavesThePointsAndShowsTheFrontView) {
  DrawSpiral(m, canvas, v);
  for (int k = 1; k <= 19; ++k) {
    EXPECT_EQ(m.ViewX[k], built.ViewX[k]) << k;
    EXPECT_EQ(m.ViewY[k], built.ViewY[k]) << k;
    EXPECT_EQ(m.ViewZ[k], built.ViewZ[k]) << k;
  }
  EXPECT_EQ(m.ScreenX[1], 302);
  EXPECT_EQ(m.ScreenY[1], 98);
  EXPECT_TRUE(canvas.Texts().empty());
}

// Point 1 is (302, 98), point 2 (362, 98), point 3 (332, 150), points 4 and 5 both (332, 115).
TEST_F(SpiralView, EdgesAreRedWithWhiteSpineAndLinesLeaveOutTheirEnds) {
  DrawSpiral(m, canvas, v);
  EXPECT_EQ(canvas.Pixel(310, 98), Colors::White);  // inside 1–2
  EXPECT_EQ(canvas.Pixel(361, 98), Colors::White);  // the last pixel of 1–2
  EXPECT_EQ(canvas.Pixel(302, 98), Colors::Red);    // 1–4 starts on 1–2's first pixel
  EXPECT_EQ(canvas.Pixel(362, 98), Colors::Red);    // 2–3 starts where 1–2 left off
  EXPECT_EQ(canvas.Pixel(347, 124), Colors::Red);   // inside 2–3
  EXPECT_EQ(canvas.Pixel(317, 124), Colors::Red);   // inside 3–1
  EXPECT_EQ(canvas.Pixel(332, 130), Colors::Red);   // inside 3–4
  // Nothing but the edges: every lit pixel is red or white.
  EXPECT_EQ(
      canvas.CountOf(Colors::Black) + canvas.CountOf(Colors::Red) + canvas.CountOf(Colors::White),
      604 * 196);
  EXPECT_GT(canvas.CountOf(Colors::White), 100);
  EXPECT_GT(canvas.CountOf(Colors::Red), 400);
}

TEST_F(SpiralView, WhiteEdgesRunFromTwoToTenAndFromTenToSixteen) {
  DrawSpiral(m, canvas, v);
  // White pixels lie on the three white edges only, and later red edges cover some of them.
  MemoryCanvas white(604, 196, Colors::Black);
  white.SetPen(Colors::White);
  for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 10}, std::pair{10, 16}}) {
    white.MoveTo(m.ScreenX[a], m.ScreenY[a]);
    white.LineTo(m.ScreenX[b], m.ScreenY[b]);
  }
  for (const auto& p : canvas.PixelsNot(Colors::Black)) {
    if (canvas.Pixel(p.x, p.y) == Colors::White) {
      EXPECT_EQ(white.Pixel(p.x, p.y), Colors::White) << p.x << "," << p.y;
    }
  }
  EXPECT_LT(canvas.CountOf(Colors::White), white.CountOf(Colors::White));
}

TEST_F(SpiralView, TwoDrawingsWithTetaTurnTheFigureTwice) {
  m.Teta = 0.01L;
  DrawSpiral(m, canvas, v);
  DrawSpiral(m, canvas, v);
  ExpectTurnedAboutX(m, built, 0.02L);
  EXPECT_EQ(m.Teta, 0.01L);
  EXPECT_EQ(m.ViewTeta, 0);
}

TEST_F(SpiralView, OtherFigureKindLeavesABlackAreaAndThePointsAlone) {
  m.FigureKind = 2;
  m.Teta = 0.5L;
  v.ShowNumbersFlag = true;
  DrawSpiral(m, canvas, v);
  EXPECT_EQ(canvas.CountOf(Colors::Black), 604 * 196);
  EXPECT_TRUE(canvas.Texts().empty());
  EXPECT_EQ(m.ViewY[3], built.ViewY[3]);
  EXPECT_EQ(m.ScreenX[3], 0);
}

TEST_F(SpiralView, TurnSpiralPointsTurnsOnlyTheGivenCount) {
  m.Teta = 0.3L;
  TurnMatrix(m);
  for (int count : {0, -5}) {
    TurnSpiralPoints(m, count);
    EXPECT_EQ(m.ViewZ[3], built.ViewZ[3]);
    EXPECT_EQ(m.ScreenX[1], 0);
  }
  TurnSpiralPoints(m, 3);
  EXPECT_NE(m.ViewZ[3], built.ViewZ[3]);
  EXPECT_EQ(m.ScreenX[3], 332);
  EXPECT_EQ(m.ViewZ[4], built.ViewZ[4]);
  EXPECT_EQ(m.ScreenX[4], 0);
}

TEST_F(SpiralView, SpiralCommandRebuildsAndTurnsOnceByTheCurrentTurn) {
  m.Teta = 0.01L;
  m.Scale = 90;
  m.ShiftX = 7;
  m.ViewPhi = 0.4L;
  for (int i = 0; i < 5; ++i) DrawSpiral(m, canvas, v);
  m.SpiralMode = false;
  m.FileName = "kept";
  m.DaoPresent[30] = true;
  ShowSpiral(m, canvas, v);
  EXPECT_TRUE(m.SpiralMode);
  ExpectTurnedAboutX(m, built, 0.01L);
  EXPECT_EQ(m.Teta, 0.01L);
  EXPECT_EQ(m.Scale, 90);
  EXPECT_EQ(m.ShiftX, 7);
  EXPECT_EQ(m.ViewPhi, 0.4L);
  EXPECT_EQ(m.FileName, "kept");
  EXPECT_TRUE(m.DaoPresent[30]);
  EXPECT_GT(canvas.CountOf(Colors::Red), 0);
}

// All 19 points at the origin's pixel (100, 100) but point 2, far out: its edges must leave the
// origin in point 2's direction. Clamped to the corner of the screen range, a far point pulled
// its edges towards that corner, and a point that is no number drew edges to the top-left one.
struct FarPoint {
  long double x, z;
  bool steep;            // probe a row, not a column
  int probe;             // the column (or row) looked at
  std::vector<int> lit;  // the rows (or columns) lit there
};

class SpiralFarPoint : public testing::TestWithParam<FarPoint> {};

TEST_P(SpiralFarPoint, EdgesKeepTheirDirectionToAPointBeyondTheClamp) {
  const FarPoint& far = GetParam();
  Model m = FirstViewModel();
  m.SpiralMode = true;
  m.Scale = 2;
  m.CenterX = 100;
  m.CenterY = 100;
  m.ViewX[2] = far.x;
  m.ViewZ[2] = far.z;
  MemoryCanvas canvas{604, 196, Colors::White};
  DrawSpiral(m, canvas, FirstViewState());
  std::vector<int> lit;
  for (int k = 0; k < (far.steep ? 604 : 196); ++k) {
    const Rgb color = far.steep ? canvas.Pixel(k, far.probe) : canvas.Pixel(far.probe, k);
    if (color != Colors::Black) lit.push_back(k);
  }
  EXPECT_EQ(lit, far.lit);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, SpiralFarPoint,
    testing::Values(FarPoint{3e9L, 1e9L, false, 130, {110}},  // not (130, 130)
                    FarPoint{-3e9L, -1e9L, false, 40, {80}},  // not (40, 40)
                    FarPoint{1e9L, 3e9L, true, 190, {130}},   // not (190, 190)
                    FarPoint{3e9L, 0, false, 500, {100}},     // along the row
                    FarPoint{std::numeric_limits<long double>::quiet_NaN(), 0, false, 50, {}}));

// Point 1 lies at the origin and, from scale 1E6 on, every other point beyond the screen: the
// picture is the edges that leave point 1, the same at every greater scale. Clamped to the
// corners of the screen range, the far points turned those edges towards the corners.
TEST(SpiralZoomedIn, LooksTheSameAtEveryScaleBeyondTheScreen) {
  auto draw = [](long double scale) {
    Model m = FirstViewModel();
    m.SpiralMode = true;
    MakeFigure(m);
    m.Teta = 0.3L;
    m.Psi = 0.1L;
    m.Phi = 0.2L;
    m.Scale = scale;
    auto canvas = std::make_unique<MemoryCanvas>(604, 196, Colors::White);
    DrawSpiral(m, *canvas, FirstViewState());
    return canvas;
  };
  const auto near = draw(1e6L);
  ASSERT_GT(near->CountOf(Colors::Red), 500);
  for (long double scale : {3e8L, 1e12L, 1e100L, 1e4000L}) {
    const auto far = draw(scale);
    EXPECT_TRUE(far->PixelsNot(Colors::Black) == near->PixelsNot(Colors::Black))
        << static_cast<double>(scale);
    for (Rgb color : {Colors::Red, Colors::White})
      EXPECT_EQ(far->CountOf(color), near->CountOf(color)) << static_cast<double>(scale);
  }
}

}  // namespace
