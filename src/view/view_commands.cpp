// The commands that turn, zoom and shift the picture, and the window's repaint logic.
#include "view/view_commands.h"

#include <iterator>

#include "view/spiral_view.h"
#include "view/taons_view.h"
#include "view/view_matrix.h"

namespace {

void ClearTurn(Model& m) {
  m.Teta = 0;
  m.Psi = 0;
  m.Phi = 0;
}

}  // namespace

void RedrawView(Model& m, Canvas& c, const ViewState& v) {
  if (m.SpiralMode)
    DrawSpiral(m, c, v);
  else
    DrawTaons(m, c, v);
}

void Turn(Model& m, ViewState& v, Canvas& c, AngleButton b) {
  struct Button {
    long double Model::*angle;
    long double Model::*viewAngle;
    bool adds;
  };
  static constexpr Button Buttons[] = {
      {&Model::Teta, &Model::ViewTeta, false},  // DaoTeta
      {&Model::Teta, &Model::ViewTeta, true},   // DaoTeta1
      {&Model::Psi, &Model::ViewPsi, false},    // DaoPsi
      {&Model::Psi, &Model::ViewPsi, true},     // DaoPsi1
      {&Model::Phi, &Model::ViewPhi, true},     // DaoPhi
      {&Model::Phi, &Model::ViewPhi, false},    // DaoPhi1
  };
  const auto index = static_cast<unsigned>(b);
  if (index >= std::size(Buttons)) return;
  const Button& button = Buttons[index];
  long double& angle = m.*button.angle;
  angle = button.adds ? angle + v.AngleStep : angle - v.AngleStep;
  if (m.SpiralMode) {
    // The spiral turns by all three turn angles, including what a ShowSpin drag left there.
    DrawSpiral(m, c, v);
  } else {
    m.*button.viewAngle = m.*button.viewAngle + angle;
    DrawTaons(m, c, v);
  }
  // Only this button's own angle: a spin left in the others keeps going.
  angle = 0;
}

void StopTurning(Model& m, ViewState& v, Canvas& c) {
  ClearTurn(m);
  RedrawView(m, c, v);
}

void ZoomIn(Model& m, ViewState& v, Canvas& c) {
  m.Scale = m.Scale + 3 * v.ScaleStep;
  RedrawView(m, c, v);
}

void ZoomOut(Model& m, ViewState& v, Canvas& c) {
  // Subtracting would soon cross zero; below nine steps the zoom divides instead.
  if (m.Scale >= 9 * v.ScaleStep)
    m.Scale = m.Scale - 3 * v.ScaleStep;
  else
    m.Scale = m.Scale / v.ScaleStep;
  RedrawView(m, c, v);
}

void Shift(Model& m, ViewState& v, Canvas& c, ShiftDirection d) {
  switch (d) {
    case ShiftDirection::Left:
      m.ShiftX = m.ShiftX - v.ShiftStep;
      break;
    case ShiftDirection::Right:
      m.ShiftX = m.ShiftX + v.ShiftStep;
      break;
    case ShiftDirection::Up:
      m.ShiftY = m.ShiftY - v.ShiftStep;
      break;
    case ShiftDirection::Down:
      m.ShiftY = m.ShiftY + v.ShiftStep;
      break;
  }
  RedrawView(m, c, v);
}

void MoveToCentre(Model& m, ViewState& v, Canvas& c) {
  m.Scale = 120;
  m.ShiftX = 0;
  m.ShiftY = 0;
  RedrawView(m, c, v);
}

void ToggleSpin(ViewState& v) {
  v.ShowSpinFlag = !v.ShowSpinFlag;
}

void ToggleNumbers(Model& m, ViewState& v, Canvas& c) {
  v.ShowNumbersFlag = !v.ShowNumbersFlag;
  RedrawView(m, c, v);
}

void SpinTick(Model& m, const ViewState& v, Canvas& c) {
  if (v.ShowSpinFlag) RedrawView(m, c, v);
}

void SetStepsFromSlider(ViewState& v, int position) {
  struct Steps {
    long double angle, scale;
  };
  static constexpr Steps Table[] = {
      {0.0005L, 0.5L}, {0.001L, 1.0L}, {0.002L, 2.0L}, {0.003L, 3.0L},
      {0.005L, 5.0L},  {0.01L, 7.0L},  {0.05L, 10.0L}, {0.1L, 15.0L},
      {0.5L, 20.0L},   {1.0L, 30.0L},  {2.0L, 50.0L},
  };
  if (position < 0 || position > 10) return;
  v.AngleStep = Table[position].angle;
  v.ScaleStep = Table[position].scale;
}

void StartDrag(ViewState& v, MouseButton b, int x, int y) {
  if (b == MouseButton::Right) {
    v.RightDownX = x;
    v.RightDownY = y;
  } else {
    v.LeftDownX = x;
    v.LeftDownY = y;
  }
}

void EndDrag(Model& m, ViewState& v, Canvas& c, MouseButton b, int x, int y) {
  const bool right = b == MouseButton::Right;
  const long long dX = static_cast<long long>(x) - (right ? v.RightDownX : v.LeftDownX);
  const long long dY = static_cast<long long>(y) - (right ? v.RightDownY : v.LeftDownY);
  if (right) {
    // Dragging right turns by a negative Psi; dragging up enlarges.
    if (dX != 0) m.Psi = m.Psi - dX * v.AngleStep;
    if (dY != 0) m.Scale = m.Scale - dY * v.ScaleStep;
  } else {
    if (dX != 0) m.Phi = m.Phi - dX * v.AngleStep;
    if (dY != 0) m.Teta = m.Teta + dY * v.AngleStep;
  }
  if (m.SpiralMode) {
    DrawSpiral(m, c, v);
  } else {
    if (right) {
      m.ViewPsi = m.ViewPsi + m.Psi;
    } else {
      m.ViewPhi = m.ViewPhi + m.Phi;
      m.ViewTeta = m.ViewTeta + m.Teta;
    }
    DrawTaons(m, c, v);
    ClearTurn(m);
  }
  // With ShowSpin on, a spiral drag leaves its turn in the angles for the timer to repeat.
  if (!v.ShowSpinFlag) ClearTurn(m);
}

void FitCenter(Model& m, int outerWidth, int panTop) {
  m.CenterX = RoundToScreen(static_cast<long double>(outerWidth) / 2);
  m.CenterY = RoundToScreen(static_cast<long double>(panTop) / 2);
}

bool RepaintView(Model& m, ViewState& v, Canvas& c) {
  if (m.SpiralMode) {
    DrawSpiral(m, c, v);
    return false;
  }
  // A repaint in taons mode sets the structure name back to the one in the start file.
  m.FileName = m.StartFileName;
  DrawTaons(m, c, v);
  return true;
}
