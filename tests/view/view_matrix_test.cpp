/*
 * Checks the matrices that turn points and the mapping of turned points onto the screen.
 * TurnMatrix fills M11 to M33 from Teta, Psi and Phi, ViewMatrix from view angles such as ViewPsi,
 * and each test that projects calls one of them before ProjectPoint. The expected positions rest
 * on a Scale of 120 drawing one unit as 60 pixels from the centre, with Z growing down the screen.
 */
#include "view/view_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr long double HalfPi = std::numbers::pi_v<long double> / 2;

// Entries go row by row, so a failure that prints 5 is about M23.
void ExpectMatrix(const Model& m, const long double (&e)[9]) {
  const long double got[9] = {m.M11, m.M12, m.M13, m.M21, m.M22, m.M23, m.M31, m.M32, m.M33};
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(static_cast<double>(got[i]), static_cast<double>(e[i]), 1e-15) << i;
}

TEST(ViewMatrix, ZeroAnglesGiveTheIdentity) {
  Model m;
  TurnMatrix(m);
  ExpectMatrix(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  m.Teta = 1;  // the view matrix ignores the turn angles
  ViewMatrix(m);
  ExpectMatrix(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

TEST(ViewMatrix, TurnsAboutEachAxisRightHanded) {
  Model m;
  m.Scale = 120;
  m.CenterX = 302;
  m.CenterY = 98;
  m.Teta = HalfPi;
  TurnMatrix(m);
  Projection p = ProjectPoint(m, 0, 1, 0);  // (0, 1, 0) turns to (0, 0, 1): below the centre
  EXPECT_EQ(RoundToScreen(p.ScreenX), 302);
  EXPECT_EQ(RoundToScreen(p.ScreenY), 158);

  m.Teta = 0;
  m.ViewPsi = HalfPi;
  ViewMatrix(m);
  p = ProjectPoint(m, 1, 0, 0);  // (1, 0, 0) turns to (0, 0, -1): drawn above the centre
  // HalfPi is itself rounded, but doubles next to 1 lie about 1e-16 apart, so this tolerance asks
  // for exactly -1 once Z is narrowed.
  EXPECT_NEAR(static_cast<double>(p.Z), -1, 1e-18);
  EXPECT_EQ(RoundToScreen(p.ScreenY), 38);
}

TEST(ViewMatrix, ProductOfTheThreeRotations) {
  Model m;
  m.Teta = 0.3L;
  m.Psi = -1.1L;
  m.Phi = 2.0L;
  TurnMatrix(m);
  const long double ct = cosl(0.3L), st = sinl(0.3L), cp = cosl(-1.1L), sp = sinl(-1.1L),
                    cf = cosl(2.0L), sf = sinl(2.0L);
  // Rx·Ry·Rz, multiplied out independently of the closed form.
  const long double rx[3][3] = {{1, 0, 0}, {0, ct, -st}, {0, st, ct}};
  const long double ry[3][3] = {{cp, 0, sp}, {0, 1, 0}, {-sp, 0, cp}};
  const long double rz[3][3] = {{cf, -sf, 0}, {sf, cf, 0}, {0, 0, 1}};
  // Both products are summed with +=, so they must start at zero.
  long double xy[3][3]{}, p[3][3]{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) xy[i][j] += rx[i][k] * ry[k][j];
  // Rotations do not commute: with column vectors this order turns a point about z first, then y,
  // then x.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) p[i][j] += xy[i][k] * rz[k][j];
  ExpectMatrix(m,
               {p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0], p[2][1], p[2][2]});
}

TEST(Projection, DepthTakesNoPartAndScaleMirrors) {
  Model m;
  m.Scale = 120;
  m.CenterX = 302;
  m.CenterY = 98;
  ViewMatrix(m);
  Projection p = ProjectPoint(m, 1, 5, -0.5L);
  // 302 + 60 * 1 = 362 and 98 + 60 * -0.5 = 68; the y of 5 enters neither.
  EXPECT_EQ(RoundToScreen(p.ScreenX), 362);
  EXPECT_EQ(RoundToScreen(p.ScreenY), 68);
  m.Scale = -120;
  m.ShiftX = 10;
  p = ProjectPoint(m, 1, 5, -0.5L);
  EXPECT_EQ(RoundToScreen(p.ScreenX), 252);  // mirrored through (312, 98)
  EXPECT_EQ(RoundToScreen(p.ScreenY), 128);
}

TEST(RoundToScreen, HalvesGoToEvenAndWildValuesClamp) {
  // This and the next line together rule out both always rounding halves up and always rounding
  // them down.
  EXPECT_EQ(RoundToScreen(302.5L), 302);
  EXPECT_EQ(RoundToScreen(303.5L), 304);
  EXPECT_EQ(RoundToScreen(-2.5L), -2);
  EXPECT_EQ(RoundToScreen(2.4999L), 2);
  EXPECT_EQ(RoundToScreen(1e30L), ScreenLimit);
  EXPECT_EQ(RoundToScreen(-1e30L), -ScreenLimit);
  EXPECT_EQ(RoundToScreen(std::numeric_limits<long double>::infinity()), ScreenLimit);
  EXPECT_EQ(RoundToScreen(std::numeric_limits<long double>::quiet_NaN()), -ScreenLimit);
}

}  // namespace
