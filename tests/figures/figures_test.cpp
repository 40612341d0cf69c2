/*
 * Checks MakeFigure against fixed numbers in its two modes, and the point helper WeightedPoint on
 * its own. SpiralMode decides which data a figure fills: the spiral writes the View arrays and
 * leaves the taons alone, while the square writes taons 1 to 4 together with their New and View
 * copies. Several tests plant odd values before the call, so that both a missing clear and an
 * unwanted one show up.
 */
#include "figures/figures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/record.h"

namespace {

struct Expected {
  int k;
  double x, y, z;
};

// Points 1 to 3 form a triangle of side 1 in the plane y = 0; points 4 and 5 mirror each other
// across it.
constexpr Expected SpiralPoints[] = {
    {1, 0, 0, 0},
    {2, 1, 0, 0},
    {3, 0.5, 0, 0.8660254038},
    {4, 0.5, 0.7071067812, 0.2886751346},
    {5, 0.5, -0.7071067812, 0.2886751346},
    {6, 0.5, -0.4714045208, -0.6735753141},
    {7, 0.5, 0.3928371007, -0.7377253440},
    {8, 1.3333333333, -0.0523782801, -0.9408671053},
    {9, 1.3888888889, -0.7420256346, -0.3385696023},
    {10, 1.9814814815, -0.0581980890, -0.1793824910},
    {11, 1.4876543210, 0.6683080552, -0.4082634620},
    {12, 1.6460905350, 0.4591182576, 0.5491031367},
    {13, 1.5973936900, -0.4010279428, 0.6547438924},
    {14, 2.4833104710, -0.0000718495, 0.6829763587},
    {15, 2.4765279683, 0.6682601555, 0.0470541105},
    {16, 2.9814560788, -0.0524581129, -0.1820044846},
    {17, 2.4876373859, -0.7420788564, 0.1673388115},
    {18, 2.4837394932, -0.5684181894, -0.8123418014},
    {19, 2.4768139831, 0.2893625956, -0.9498246629},
};

Model SpiralModel() {
  Model m;
  m.SpiralMode = true;
  m.FigureKind = 1;
  return m;
}

// A table entry rounded to ten decimals is off by at most 0.5e-10, and the tolerance of 0.6e-10
// leaves a little for the conversion to double.
TEST(Spiral, PointsMatchTheTableToTenDecimals) {
  Model m = SpiralModel();
  MakeFigure(m);
  for (const Expected& e : SpiralPoints) {
    EXPECT_NEAR(static_cast<double>(m.ViewX[e.k]), e.x, 0.6e-10) << "point " << e.k;
    EXPECT_NEAR(static_cast<double>(m.ViewY[e.k]), e.y, 0.6e-10) << "point " << e.k;
    EXPECT_NEAR(static_cast<double>(m.ViewZ[e.k]), e.z, 0.6e-10) << "point " << e.k;
  }
  for (int k = 20; k <= 48; ++k) EXPECT_EQ(m.ViewX[k] + m.ViewY[k] + m.ViewZ[k], 0);
}

TEST(Spiral, WritesNoTaonData) {
  Model m = SpiralModel();
  m.DaoPresent[7] = true;
  m.DaoX[7] = 3;
  m.NewV[2] = 4;
  MakeFigure(m);
  EXPECT_TRUE(m.DaoPresent[7]);
  EXPECT_EQ(m.DaoX[7], 3);
  EXPECT_EQ(m.NewV[2], 4);
  // Taon 1 is one the square would create, so it must stay absent here.
  EXPECT_FALSE(m.DaoPresent[1]);
}

TEST(Spiral, OtherFigureKindsLeaveTheViewCleared) {
  Model m = SpiralModel();
  m.FigureKind = 2;
  m.ViewX[5] = 9;
  MakeFigure(m);
  for (int k = 1; k <= 48; ++k) EXPECT_EQ(m.ViewX[k] + m.ViewY[k] + m.ViewZ[k], 0);
}

TEST(Spiral, SideEdgesOfTheBaseTetrahedraAreNotUnit) {
  Model m = SpiralModel();
  MakeFigure(m);
  const long double dx = m.ViewX[4] - m.ViewX[1], dy = m.ViewY[4] - m.ViewY[1],
                    dz = m.ViewZ[4] - m.ViewZ[1];
  // The height over the base is sqrt(1/2), not the sqrt(2/3) of a regular tetrahedron: sqrt(0.25 +
  // 0.5 + 0.0833) = 0.91287.
  EXPECT_NEAR(static_cast<double>(sqrtl(dx * dx + dy * dy + dz * dz)), 0.9128709292, 1e-10);
}

TEST(EasySquare, BuildsFourTaonsAndKeepsTheRest) {
  Model m;
  m.SpiralMode = false;
  m.DaoPresent[5] = true;
  m.DaoA[5] = 9;
  m.ViewX[5] = 2;
  m.Dt = 0.3L;
  MakeFigure(m);
  const long double q = 0.212L;
  // All corners have y = q, a square of side 0.424.
  const long double corners[4][3] = {{q, q, -q}, {q, q, q}, {-q, q, q}, {-q, q, -q}};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(m.DaoPresent[i]);
    EXPECT_EQ(m.DaoA[i], 5.0L);
    EXPECT_EQ(m.DaoB[i], 1.5L);
    EXPECT_EQ(m.DaoX[i], corners[i - 1][0]);
    EXPECT_EQ(m.DaoY[i], corners[i - 1][1]);
    EXPECT_EQ(m.DaoZ[i], corners[i - 1][2]);
    EXPECT_EQ(m.NewX[i], m.DaoX[i]);
    EXPECT_EQ(m.NewZ[i], m.DaoZ[i]);
    EXPECT_EQ(m.ViewY[i], m.DaoY[i]);
    EXPECT_EQ(m.DaoV[i] + m.DaoU[i] + m.DaoW[i] + m.NewV[i] + m.NewU[i] + m.NewW[i], 0);
  }
  EXPECT_TRUE(m.DaoPresent[5]);
  EXPECT_EQ(m.DaoA[5], 9);
  // The view is cleared even where the taon itself is kept.
  EXPECT_EQ(m.ViewX[5], 0);
  EXPECT_EQ(m.Dt, 0.3L);
}

// A structure loaded with odd presence bytes, then replaced by the square: its four taons are
// new, and are saved as 1.
TEST(EasySquare, WritesItsPresenceAsOne) {
  Model m;
  m.SpiralMode = false;
  // Present counts from 0, so index 0 is taon 1 and index 4 is taon 5. ApplyRecord must run before
  // MakeFigure, or the loaded bytes would not be there to replace.
  m.RecordBuffer.Present[0] = 2;
  m.RecordBuffer.Present[4] = 7;
  ApplyRecord(m);
  MakeFigure(m);
  CaptureRecord(m);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m.RecordBuffer.Present[i], 1) << i;
  EXPECT_EQ(m.RecordBuffer.Present[4], 7) << "taon 5 is not the square's";
}

TEST(WeightedPoint, GivesMidpointAndCentroid) {
  const Point3 mid = WeightedPoint(1, {0, 0, 0}, {2, 4, 6});
  EXPECT_EQ(mid.X, 1);
  EXPECT_EQ(mid.Y, 2);
  // The weight belongs to the first point, against 1 for the second: 0.5 * 3 / (0.5 + 1) = 1.
  EXPECT_EQ(mid.Z, 3);
  // Vertex (0, 3, 0) with the midpoint (0, 0, 0) of the others: the centroid is at 1.
  const Point3 g = WeightedPoint(0.5, {0, 3, 0}, {0, 0, 0});
  EXPECT_EQ(g.Y, 1);
}

}  // namespace
