/*
 * Runs the view commands (zoom, shift, turn, drag, spin, steps and repaint) and checks the model,
 * the view state and the picture they leave. In the taons view, turns gather in ViewTeta, ViewPsi
 * and ViewPhi. In the spiral view a redraw turns the stored points themselves by Teta, Psi and
 * Phi, so the number of redraws matters. Spiral tests therefore copy the built model first and
 * compare later points with that copy turned by the total angle.
 */
#include "view/view_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figures/figures.h"
#include "memory_canvas.h"
#include "view/view_matrix.h"
#include "view_test_util.h"

namespace {

class ViewCommands : public testing::Test {
 protected:
  Model m = FirstViewModel();
  ViewState v = FirstViewState();
  // Starts white because a redraw first blackens the view, so one pixel in a far corner is enough
  // to tell whether a command drew.
  MemoryCanvas canvas{604, 196, Colors::White};

  // Leaves the points unturned, as nothing is drawn here. A test that needs a reference copies the
  // model right after this call.
  void UseSpiral() {
    m.SpiralMode = true;
    MakeFigure(m);
  }
  // A canvas still white was not drawn on.
  bool Redrawn() const { return canvas.Pixel(600, 190) == Colors::Black; }
  // The press stores its point in the view state. The release takes the distance from it, changes
  // the model and redraws, so one drag in the spiral view turns the points once.
  void Drag(MouseButton b, int x0, int y0, int x1, int y1) {
    StartDrag(v, b, x0, y0);
    EndDrag(m, v, canvas, b, x1, y1);
  }
};

// Point k of the built spiral turned about the Z axis by f.
void ExpectTurnedAboutZ(const Model& m, const Model& built, long double f) {
  for (int k = 1; k <= 19; ++k) {
    const long double x = std::cos(f) * built.ViewX[k] - std::sin(f) * built.ViewY[k];
    const long double y = std::sin(f) * built.ViewX[k] + std::cos(f) * built.ViewY[k];
    // Turning the stored points again and again gathers rounding errors, so the comparison needs a
    // tolerance.
    EXPECT_NEAR(static_cast<double>(m.ViewX[k]), static_cast<double>(x), 1e-15) << k;
    EXPECT_NEAR(static_cast<double>(m.ViewY[k]), static_cast<double>(y), 1e-15) << k;
    EXPECT_NEAR(static_cast<double>(m.ViewZ[k]), static_cast<double>(built.ViewZ[k]), 1e-15) << k;
  }
}

TEST_F(ViewCommands, RedrawViewDrawsTheCurrentView) {
  m.DaoPresent[1] = true;
  RedrawView(m, canvas, v);
  // One present taon is one dot of four lime pixels. The spiral has lime only in its numbers,
  // which are off, so colour tells the two views apart.
  EXPECT_EQ(canvas.CountOf(Colors::Lime), 4);
  UseSpiral();
  MemoryCanvas spiral(604, 196, Colors::White);
  RedrawView(m, spiral, v);
  EXPECT_EQ(spiral.CountOf(Colors::Lime), 0);
  EXPECT_GT(spiral.CountOf(Colors::Red), 0);
}

TEST_F(ViewCommands, ZoomOutSubtractsThreeStepsThenDivides) {
  // With a step of 3 the scale falls by 9 while it is at least nine steps, or 27. From 30 it goes
  // to 21, which is below 27, so the next zoom divides: 21 / 3 = 7.
  std::vector<long double> expected = {111, 102, 93, 84, 75, 66, 57, 48, 39, 30, 21, 7};
  expected.push_back(7.0L / 3);
  // Divided twice, as the command does it, because the scales are compared exactly and 7 / 9 could
  // round differently.
  expected.push_back(7.0L / 3 / 3);
  for (long double e : expected) {
    ZoomOut(m, v, canvas);
    EXPECT_EQ(m.Scale, e);
  }
  EXPECT_TRUE(Redrawn());
}

TEST_F(ViewCommands, ZoomOutBelowNineStepsDividesByTheStep) {
  struct Case {
    long double step, scale, after;
  };
  // The limit itself still subtracts: with step 1, 9 gives 9 - 3 = 6. Below it, dividing by 1
  // changes nothing and dividing by 0.5 doubles the scale, so 4 becomes 8. A negative scale is
  // below the limit and divides too: -6 / 3 = -2.
  for (const Case& c : {Case{1, 8, 8}, Case{1, 9, 6}, Case{1, 3.5L, 3.5L}, Case{0.5L, 4, 8},
                        Case{0.5L, 4.5L, 3}, Case{0.5L, 1, 2}, Case{3, -6, -2}}) {
    v.ScaleStep = c.step;
    m.Scale = c.scale;
    ZoomOut(m, v, canvas);
    EXPECT_EQ(m.Scale, c.after) << c.step << " " << c.scale;
  }
}

TEST_F(ViewCommands, ZoomInAddsThreeSteps) {
  ZoomIn(m, v, canvas);
  // 120 + 3 * 3, without the switch to another rule that zooming out has at small scales.
  EXPECT_EQ(m.Scale, 129);
  EXPECT_TRUE(Redrawn());
}

TEST_F(ViewCommands, ShiftCommandsMoveByTheShiftStep) {
  struct Case {
    ShiftDirection direction;
    long double shiftX, shiftY;
  };
  for (const Case& c : {Case{ShiftDirection::Left, -5, 0}, Case{ShiftDirection::Right, 5, 0},
                        Case{ShiftDirection::Up, 0, -5}, Case{ShiftDirection::Down, 0, 5}}) {
    m.ShiftX = 0;
    m.ShiftY = 0;
    m.DaoPresent[1] = true;
    MemoryCanvas out(604, 196, Colors::White);
    Shift(m, v, out, c.direction);
    EXPECT_EQ(m.ShiftX, c.shiftX);
    EXPECT_EQ(m.ShiftY, c.shiftY);
    // Taon 1 lies at the origin, so its dot starts at the centre plus the shift: a move left puts
    // it at (297, 98).
    EXPECT_EQ(out.Pixel(RoundToScreen(302 + c.shiftX), RoundToScreen(98 + c.shiftY)), Colors::Lime);
  }
}

TEST_F(ViewCommands, MoveToCenterResetsZoomAndShiftButNotTheAngles) {
  m.Scale = 33;
  m.ShiftX = 4;
  m.ShiftY = -9;
  m.ViewPsi = 0.2L;
  m.Phi = 0.1L;
  // Returns to the starting scale of 120. View and turn angles stay, so the figure keeps its
  // orientation.
  MoveToCentre(m, v, canvas);
  EXPECT_EQ(m.Scale, 120);
  EXPECT_EQ(m.ShiftX, 0);
  EXPECT_EQ(m.ShiftY, 0);
  EXPECT_EQ(m.ViewPsi, 0.2L);
  EXPECT_EQ(m.Phi, 0.1L);
  EXPECT_TRUE(Redrawn());
}

struct AngleCase {
  AngleButton button;
  long double teta, psi, phi;  // the change of the view angles
};

TEST_F(ViewCommands, AngleButtonsTurnTheTaonsViewAndClearOnlyTheirOwnAngle) {
  // The signs differ by axis: the plain Teta and Psi buttons subtract a step and those ending in 1
  // add it, while for Phi it is the other way round.
  const AngleCase cases[] = {
      {AngleButton::DaoTeta, -0.01L, 0, 0}, {AngleButton::DaoTeta1, 0.01L, 0, 0},
      {AngleButton::DaoPsi, 0, -0.01L, 0},  {AngleButton::DaoPsi1, 0, 0.01L, 0},
      {AngleButton::DaoPhi, 0, 0, 0.01L},   {AngleButton::DaoPhi1, 0, 0, -0.01L},
  };
  for (const AngleCase& c : cases) {
    // Both sets are cleared, since view angles add up from one button to the next.
    m.ViewTeta = m.ViewPsi = m.ViewPhi = 0;
    m.Teta = m.Psi = m.Phi = 0;
    Turn(m, v, canvas, c.button);
    EXPECT_EQ(m.ViewTeta, c.teta);
    EXPECT_EQ(m.ViewPsi, c.psi);
    EXPECT_EQ(m.ViewPhi, c.phi);
    EXPECT_EQ(m.Teta, 0);
    EXPECT_EQ(m.Psi, 0);
    EXPECT_EQ(m.Phi, 0);
  }
  // A remainder left in the turn angles: the button adds its own with it and clears only that one.
  m.ViewTeta = 0;
  m.Teta = 0.3L;
  m.Psi = 0.2L;
  Turn(m, v, canvas, AngleButton::DaoTeta1);
  EXPECT_EQ(m.ViewTeta, 0.3L + 0.01L);
  EXPECT_EQ(m.Teta, 0);
  EXPECT_EQ(m.Psi, 0.2L);
  EXPECT_TRUE(Redrawn());
}

TEST_F(ViewCommands, AngleButtonInTheSpiralViewTurnsThePointsNotTheViewAngles) {
  UseSpiral();
  const Model built = m;
  Turn(m, v, canvas, AngleButton::DaoPhi);
  // The step went into the points during the redraw. Phi is cleared afterwards, otherwise the next
  // redraw would turn them again.
  ExpectTurnedAboutZ(m, built, 0.01L);
  EXPECT_EQ(m.ViewPhi, 0);
  EXPECT_EQ(m.Phi, 0);
}

TEST_F(ViewCommands, ClickWithoutMovementRedrawsAndChangesNoAngleOrScale) {
  for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
    MemoryCanvas out(604, 196, Colors::White);
    StartDrag(v, b, 50, 60);
    EndDrag(m, v, out, b, 50, 60);
    EXPECT_EQ(out.Pixel(0, 0), Colors::Black);
    EXPECT_EQ(m.Scale, 120);
    EXPECT_EQ(m.ViewTeta, 0);
    EXPECT_EQ(m.ViewPsi, 0);
    EXPECT_EQ(m.ViewPhi, 0);
  }
}

TEST_F(ViewCommands, ReleaseInTheTaonsViewAddsItsButtonsAnglesAndClearsAllThree) {
  v.ShowSpinFlag = true;
  m.Psi = 0.3L;  // left over from a spinning spiral
  m.Teta = 0.2L;
  // The release adds the leftover Teta to the view even with no movement, because the drag's own
  // angles are added to what is there. Show-spin has no effect here: the taons view clears the
  // turn angles regardless.
  Drag(MouseButton::Left, 10, 10, 10, 10);
  EXPECT_EQ(m.ViewTeta, 0.2L);
  EXPECT_EQ(m.ViewPsi, 0);  // a left release does not add Psi
  EXPECT_EQ(m.Teta, 0);
  EXPECT_EQ(m.Psi, 0);
  EXPECT_EQ(m.Phi, 0);
}

TEST_F(ViewCommands, DragsTurnAndZoomByTheirDistances) {
  Drag(MouseButton::Right, 100, 100, 110, 90);  // right and up
  // Ten pixels right give -10 steps of Psi, and ten pixels up raise the scale by ten scale steps
  // to 150. The products repeat the command's arithmetic, since the comparison is exact and -0.1L
  // may round differently.
  EXPECT_EQ(m.ViewPsi, -10 * 0.01L);
  EXPECT_EQ(m.Scale, 120 + 10 * 3.0L);
  Drag(MouseButton::Middle, 100, 100, 90, 104);  // left and down
  // The middle button turns as the left one does: horizontal distance goes to Phi with its sign
  // reversed, vertical distance to Teta.
  EXPECT_EQ(m.ViewPhi, 10 * 0.01L);
  EXPECT_EQ(m.ViewTeta, 4 * 0.01L);
  EXPECT_EQ(m.Teta, 0);
  EXPECT_EQ(m.Phi, 0);
}

TEST_F(ViewCommands, ReleaseUsesTheLastPressOfItsKindOfButton) {
  EndDrag(m, v, canvas, MouseButton::Right, 0, 4);  // no press seen: from (0, 0)
  EXPECT_EQ(m.Scale, 120 - 4 * 3.0L);
  StartDrag(v, MouseButton::Middle, 30, 30);  // the middle button shares the left's point
  // A right press has its own stored point, so it does not disturb the one that the left release
  // uses next.
  StartDrag(v, MouseButton::Right, 200, 200);
  EndDrag(m, v, canvas, MouseButton::Left, 30, 35);
  EXPECT_EQ(m.ViewTeta, 5 * 0.01L);
  EXPECT_EQ(v.LeftDownX, 30);
  EXPECT_EQ(v.RightDownX, 200);
}

TEST_F(ViewCommands, RightDragDownPastScaleOverStepMirrorsThePicture) {
  m.DaoPresent[1] = true;
  m.ViewX[1] = 1;
  m.ViewZ[1] = -0.5L;
  Drag(MouseButton::Right, 100, 100, 100, 150);  // 50 > 120 / 3
  // 120 - 50 * 3 = -30: the scale is not stopped at zero.
  EXPECT_EQ(m.Scale, -30);
  EXPECT_EQ(m.ViewPsi, 0);
  EXPECT_EQ(m.ScreenX[1], 287);  // 302 - 15
  EXPECT_EQ(m.ScreenY[1], 106);  // 98 + 7.5, to even
  EXPECT_EQ(canvas.Pixel(288, 107), Colors::Lime);
}

TEST_F(ViewCommands, ShowSpinKeepsTheSpiralTurningOnEveryTick) {
  UseSpiral();
  const Model built = m;
  ToggleSpin(v);
  ASSERT_TRUE(v.ShowSpinFlag);
  Drag(MouseButton::Left, 100, 100, 110, 100);
  // With show-spin on, the release keeps Phi, so later ticks repeat the same turn.
  EXPECT_EQ(m.Phi, -10 * 0.01L);
  ExpectTurnedAboutZ(m, built, -0.1L);
  SpinTick(m, v, canvas);
  SpinTick(m, v, canvas);
  // One turn of -0.1 from the release and one from each of the two ticks.
  ExpectTurnedAboutZ(m, built, -0.3L);
  // A second drag adds to the spin.
  Drag(MouseButton::Left, 100, 100, 110, 100);
  EXPECT_EQ(m.Phi, -10 * 0.01L - 10 * 0.01L);
  // The second drag makes Phi -0.2 and its own redraw turns by that whole amount: -0.3 - 0.2 =
  // -0.5.
  ExpectTurnedAboutZ(m, built, -0.5L);
}

TEST_F(ViewCommands, ShowSpinOffStopsTheTicksButNotTheTurnAngles) {
  UseSpiral();
  const Model built = m;
  ToggleSpin(v);
  Drag(MouseButton::Left, 100, 100, 110, 100);
  ToggleSpin(v);
  EXPECT_FALSE(v.ShowSpinFlag);
  MemoryCanvas untouched(604, 196, Colors::White);
  SpinTick(m, v, untouched);
  EXPECT_EQ(untouched.CountOf(Colors::White), 604 * 196);
  ExpectTurnedAboutZ(m, built, -0.1L);
  ZoomIn(m, v, canvas);  // any other redraw still turns
  ExpectTurnedAboutZ(m, built, -0.2L);
  // Clears the angles before it redraws, so this drawing adds no turn and the figure stays at
  // -0.2.
  StopTurning(m, v, canvas);
  EXPECT_EQ(m.Phi, 0);
  ExpectTurnedAboutZ(m, built, -0.2L);
}

TEST_F(ViewCommands, SpiralDragWithShowSpinOffLeavesNoSpin) {
  UseSpiral();
  const Model built = m;
  Drag(MouseButton::Left, 100, 100, 110, 100);
  // With show-spin off the release turns the points once and then clears the angle, so the tick
  // and the redraw below leave them where they are.
  EXPECT_EQ(m.Phi, 0);
  ExpectTurnedAboutZ(m, built, -0.1L);
  SpinTick(m, v, canvas);
  RedrawView(m, canvas, v);
  ExpectTurnedAboutZ(m, built, -0.1L);
}

TEST_F(ViewCommands, ShowSpinClickTogglesWithoutDrawing) {
  ToggleSpin(v);
  EXPECT_TRUE(v.ShowSpinFlag);
  ToggleSpin(v);
  EXPECT_FALSE(v.ShowSpinFlag);
  EXPECT_EQ(canvas.CountOf(Colors::White), 604 * 196);
}

TEST_F(ViewCommands, ShowNumbersTogglesAndRedraws) {
  UseSpiral();
  ToggleNumbers(m, v, canvas);
  EXPECT_TRUE(v.ShowNumbersFlag);
  EXPECT_EQ(canvas.Texts().size(), 19u);
  MemoryCanvas again(604, 196, Colors::White);
  ToggleNumbers(m, v, again);
  EXPECT_FALSE(v.ShowNumbersFlag);
  EXPECT_TRUE(again.Texts().empty());
  EXPECT_GT(again.CountOf(Colors::Red), 0);
}

TEST_F(ViewCommands, TimerRedrawsOnlyWhileShowSpinIsOn) {
  SpinTick(m, v, canvas);
  EXPECT_FALSE(Redrawn());
  v.ShowSpinFlag = true;
  SpinTick(m, v, canvas);
  EXPECT_TRUE(Redrawn());
}

TEST(TrackBar, PositionsSetTheAngleAndScaleSteps) {
  struct Case {
    int position;
    long double angle, scale;
  };
  // Position, angle step and scale step. The starting pair of 0.01 and 3 belongs to no position,
  // so a setting that did nothing would fail in every row.
  const Case cases[] = {{0, 0.0005L, 0.5L}, {1, 0.001L, 1}, {2, 0.002L, 2}, {3, 0.003L, 3},
                        {4, 0.005L, 5},     {5, 0.01L, 7},  {6, 0.05L, 10}, {7, 0.1L, 15},
                        {8, 0.5L, 20},      {9, 1, 30},     {10, 2, 50}};
  for (const Case& c : cases) {
    ViewState v = FirstViewState();
    SetStepsFromSlider(v, c.position);
    EXPECT_EQ(v.AngleStep, c.angle) << c.position;
    EXPECT_EQ(v.ScaleStep, c.scale) << c.position;
    EXPECT_EQ(v.ShiftStep, 5.0L);
  }
}

TEST(TrackBar, PositionsOutsideTheRangeChangeNothing) {
  // Just outside both ends of the positions 0 to 10, and far outside.
  for (int position : {-1, 11, 1000, -1000}) {
    ViewState v = FirstViewState();
    SetStepsFromSlider(v, position);
    EXPECT_EQ(v.AngleStep, 0.01L);
    EXPECT_EQ(v.ScaleStep, 3.0L);
  }
}

TEST(FitCenter, HalvesRoundToEven) {
  struct Case {
    int width, panTop, centerX, centerY;
  };
  // 605 / 2 = 302.5 goes down to 302, but 607 / 2 = 303.5 goes up to 304. Plain integer division
  // would give 303 there.
  for (const Case& c : {Case{605, 196, 302, 98}, Case{607, 197, 304, 98}, Case{604, 199, 302, 100},
                        Case{0, 1, 0, 0}, Case{3, 5, 2, 2}}) {
    Model m;
    FitCenter(m, c.width, c.panTop);
    EXPECT_EQ(m.CenterX, c.centerX) << c.width;
    EXPECT_EQ(m.CenterY, c.centerY) << c.panTop;
  }
}

TEST_F(ViewCommands, PaintInTaonsModeRestoresTheStartNameAndAsksForTheListing) {
  m.FileName = "This is a stabil structur of taons";
  m.StartFileName = "";
  m.DaoPresent[1] = true;
  // The result tells the caller whether the listing is wanted: true for taons, false for the
  // spiral. In the taons view the start name also replaces the current one.
  EXPECT_TRUE(RepaintView(m, v, canvas));
  EXPECT_EQ(m.FileName, "");
  EXPECT_EQ(canvas.CountOf(Colors::Lime), 4);
}

TEST_F(ViewCommands, PaintInSpiralModeTurnsTheSpiralAgainAndKeepsTheName) {
  UseSpiral();
  const Model built = m;
  m.FileName = "ThetraSpiral";
  m.StartFileName = "/data/a.gwo";
  m.Phi = 0.05L;
  EXPECT_FALSE(RepaintView(m, v, canvas));
  EXPECT_EQ(m.FileName, "ThetraSpiral");
  // A repaint is a redraw like the others, so it turns the points by the Phi still set.
  ExpectTurnedAboutZ(m, built, 0.05L);
  EXPECT_GT(canvas.CountOf(Colors::Red), 0);
}

}  // namespace
