// The main window's view variables that are not part of the model: steps, switches, mouse points.
#pragma once

struct ViewState {
  long double ShiftStep = 5.0L;   // pixels per shift command
  long double ScaleStep = 3.0L;   // a zoom command changes Scale by three of these
  long double AngleStep = 0.01L;  // radians per turn command or pixel of a drag
  bool ShowSpinFlag = false;      // the timer keeps turning the spiral
  bool ShowNumbersFlag = false;   // the views write each point's number beside it
  // Where the last press of the right button, and of the others, was.
  int RightDownX = 0, RightDownY = 0;
  int LeftDownX = 0, LeftDownY = 0;

  // Mirrors of the window that the drawings read: the "Contour" check box, and the erase
  // rectangle's right and bottom edges (the window's outer width and the top of the bottom panel).
  bool Contour = true;
  int AreaRight = 0;
  int AreaBottom = 0;
};
