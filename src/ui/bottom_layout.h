// The sizes that the bottom panel's controls take from the window's width.
#pragma once

// The widths and heights of the bottom controls, from the left edge of Panel1 within Pan and
// the height of PageControl.
struct BottomLayout {
  int FNameWidth, CommentHeight, CommentWidth, PageControlWidth, TableWidth, ColumnWidth;
  friend bool operator==(const BottomLayout&, const BottomLayout&) = default;
};
inline BottomLayout FitBottomControls(int panel1Left, int pageControlHeight) {
  const int w = panel1Left;
  return BottomLayout{w - 2, pageControlHeight - 29, w - 2, w - 5, w - 7, (w - 35) / 6};
}
