// The main window's view variables that are not part of the model: steps, switches, mouse points.
#pragma once

struct ViewState {
  long double ShiftStep = 0;
  long double ScaleStep = 0;
  long double AngleStep = 0;
  bool ShowSpinFlag = false;
  bool ShowNumbersFlag = false;
  int RightDownX = 0, RightDownY = 0;
  int LeftDownX = 0, LeftDownY = 0;

  // Mirrors of the window that the drawings read: the "Contour" check box, and the erase
  // rectangle's right and bottom edges (the window's outer width and the top of the bottom panel).
  bool Contour = true;
  int AreaRight = 0;
  int AreaBottom = 0;
};
