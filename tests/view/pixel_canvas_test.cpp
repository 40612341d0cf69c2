/*
 * Draws lines, filled rectangles and text on small in-memory canvases and compares the pixels left
 * behind with exact expectations. Each canvas starts out black, so whatever is no longer black was
 * drawn. Lines take the pen's colour and run from the pen's position, which MoveTo and LineTo set;
 * fills and the cells behind text take the brush's. Coordinates far outside the surface check that
 * clipping neither shifts nor loses the pixels inside.
 */
#include "view/pixel_canvas.h"

#include <gtest/gtest.h>

#include <vector>

#include "memory_canvas.h"

namespace {

using Points = std::vector<MemoryCanvas::Point>;

struct LineCase {
  const char* name;
  int x0, y0, x1, y1;
  Points pixels;  // row order, as PixelsNot lists them
};

class LineTo : public testing::TestWithParam<LineCase> {};

// The expected lists hold each line's start but not its end, so a line drawn back the other way
// covers the same pixels except for the two ends.
TEST_P(LineTo, DrawsTheStartPixelAndLeavesOutTheEnd) {
  const LineCase& c = GetParam();
  MemoryCanvas canvas(20, 20, Colors::Black);
  canvas.SetPen(Colors::Red);
  canvas.MoveTo(c.x0, c.y0);
  canvas.LineTo(c.x1, c.y1);
  EXPECT_EQ(canvas.PixelsNot(Colors::Black), c.pixels);
  // PixelsNot only shows that a pixel is no longer black; the count shows that all of them are
  // red.
  EXPECT_EQ(canvas.CountOf(Colors::Red), static_cast<int>(c.pixels.size()));
  // The pen stops on the end point although that pixel is not drawn.
  EXPECT_EQ(canvas.PenX(), c.x1);
  EXPECT_EQ(canvas.PenY(), c.y1);
}

// A tie is a point halfway between two pixels, and it goes to the smaller coordinate in either
// direction. From (0, 0) to (4, 1) the line is at y = 0.5 where x = 2, so (2, 0) is drawn, and
// going back from (4, 1) picks (2, 0) too.
INSTANTIATE_TEST_SUITE_P(
    Octants, LineTo,
    testing::Values(
        LineCase{"Right", 0, 0, 5, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        LineCase{"Left", 5, 0, 0, 0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        LineCase{"Down", 0, 0, 0, 3, {{0, 0}, {0, 1}, {0, 2}}},
        LineCase{"Up", 0, 3, 0, 0, {{0, 1}, {0, 2}, {0, 3}}},
        LineCase{"Diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        LineCase{"DiagonalUpLeft", 3, 3, 0, 0, {{1, 1}, {2, 2}, {3, 3}}},
        LineCase{"FlatTieGoesUp", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        LineCase{"FlatBackwardsTieGoesUp", 4, 1, 0, 0, {{1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        LineCase{"FlatLeftDown", 10, 10, 6, 11, {{8, 10}, {9, 10}, {10, 10}, {7, 11}}},
        LineCase{"FlatRightUp", 6, 11, 10, 10, {{8, 10}, {9, 10}, {6, 11}, {7, 11}}},
        LineCase{"SteepTieGoesLeft", 0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        LineCase{"SteepBackwardsTieGoesLeft", 1, 4, 0, 0, {{0, 1}, {0, 2}, {1, 3}, {1, 4}}},
        LineCase{"SteepUpRight", 10, 10, 12, 5, {{12, 6}, {11, 7}, {11, 8}, {10, 9}, {10, 10}}},
        LineCase{"SteepDownLeft", 12, 5, 10, 10, {{12, 5}, {12, 6}, {11, 7}, {11, 8}, {10, 9}}},
        LineCase{"ZeroLengthDrawsNothing", 7, 7, 7, 7, {}}),
    [](const testing::TestParamInfo<LineCase>& i) { return i.param.name; });

TEST(PixelCanvas, ConsecutiveLinesContinueFromTheEndPoint) {
  MemoryCanvas canvas(10, 10, Colors::Black);
  canvas.SetPen(Colors::White);
  canvas.MoveTo(0, 0);
  canvas.LineTo(3, 0);
  canvas.SetPen(Colors::Red);
  // The white line left (3, 0) out, and this one starts there, so the corner is drawn once, in
  // red.
  canvas.LineTo(3, 2);
  EXPECT_EQ(canvas.PixelsNot(Colors::Black), (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}));
  EXPECT_EQ(canvas.Pixel(3, 0), Colors::Red);
  EXPECT_EQ(canvas.Pixel(2, 0), Colors::White);
}

TEST(PixelCanvas, ClippedLineMatchesTheSameLineOnALargerSurface) {
  struct Seg {
    int x0, y0, x1, y1;
  };
  for (const Seg s : {Seg{-7, -3, 25, 12}, Seg{25, 12, -7, -3}, Seg{3, -9, 11, 30},
                      Seg{19, 25, -4, -2}, Seg{-5, 10, 30, 10}, Seg{8, -20, 8, 40}}) {
    // Moves every segment, whose coordinates lie between -20 and 40, to 20 to 80 on the large
    // canvas, where nothing is clipped. A clipped line must keep the rounding of the whole line,
    // not start afresh at the border.
    constexpr int Off = 40;
    MemoryCanvas small(20, 20, Colors::Black), large(100, 100, Colors::Black);
    small.SetPen(Colors::Lime);
    large.SetPen(Colors::Lime);
    small.MoveTo(s.x0, s.y0);
    small.LineTo(s.x1, s.y1);
    large.MoveTo(s.x0 + Off, s.y0 + Off);
    large.LineTo(s.x1 + Off, s.y1 + Off);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(small.Pixel(x, y), large.Pixel(x + Off, y + Off))
            << s.x0 << "," << s.y0 << " -> " << s.x1 << "," << s.y1 << " at " << x << "," << y;
  }
}

TEST(PixelCanvas, HugeLinesAreClippedWithoutVisitingEveryPoint) {
  MemoryCanvas canvas(20, 10, Colors::Black);
  canvas.SetPen(Colors::Red);
  // The line is 2^29 points long, of which 20 are on the canvas.
  canvas.MoveTo(-(1 << 28), 5);
  canvas.LineTo(1 << 28, 5);
  EXPECT_EQ(canvas.CountOf(Colors::Red), 20);
  canvas.MoveTo(-(1 << 28), -(1 << 28));
  canvas.LineTo(1 << 28, 1 << 28);  // the diagonal through (0, 0)
  EXPECT_EQ(canvas.Pixel(0, 0), Colors::Red);
  EXPECT_EQ(canvas.Pixel(9, 9), Colors::Red);
  EXPECT_EQ(canvas.CountOf(Colors::Red), 20 + 10 - 1);  // (5, 5) lies on both
}

TEST(PixelCanvas, FillRectExcludesRightAndBottomAndClips) {
  MemoryCanvas canvas(6, 5, Colors::Black);
  canvas.SetBrush(Colors::Yellow);
  canvas.FillRect(1, 2, 3, 4);
  EXPECT_EQ(canvas.PixelsNot(Colors::Black), (Points{{1, 2}, {2, 2}, {1, 3}, {2, 3}}));
  canvas.FillRect(4, 4, 4, 9);  // empty
  canvas.FillRect(3, 1, 2, 3);  // inverted: empty
  EXPECT_EQ(canvas.CountOf(Colors::Yellow), 4);
  canvas.SetBrush(Colors::Aqua);
  // The whole surface, 6 * 5 = 30 pixels, the yellow ones included.
  canvas.FillRect(-100, -100, 100, 100);
  EXPECT_EQ(canvas.CountOf(Colors::Aqua), 30);
}

TEST(MemoryCanvas, TextRecordsItsPlaceAndColoursAndCoversAnOpaqueCell) {
  MemoryCanvas canvas(40, 30, Colors::Black);
  canvas.SetPixel(8, 8, Colors::Red);
  canvas.SetPixel(2 + 12, 3, Colors::Red);  // just right of a two-character cell
  canvas.SetBrush(Colors::Aqua);
  canvas.SetPen(Colors::Yellow);
  canvas.TextOut(2, 3, "12", Colors::Lime);
  ASSERT_EQ(canvas.Texts().size(), 1u);
  EXPECT_EQ(canvas.Texts()[0], (MemoryCanvas::Text{2, 3, "12", Colors::Lime, Colors::Aqua}));
  EXPECT_EQ(canvas.Pixel(8, 8), Colors::Aqua);
  EXPECT_EQ(canvas.Pixel(14, 3), Colors::Red);
  EXPECT_EQ(canvas.Pixel(13, 15), Colors::Aqua);
  EXPECT_EQ(canvas.Pixel(13, 16), Colors::Black);
  // Each character's cell is 6 wide and 13 high, so two from (2, 3) cover x 2 to 13 and y 3 to 15.
  // The full count also shows that no glyph pixels are drawn in the cell.
  EXPECT_EQ(canvas.CountOf(Colors::Aqua), 12 * 13);
  EXPECT_EQ(canvas.Pen(), Colors::Yellow);
}

TEST(MemoryCanvas, OutsideWritesAreClipped) {
  MemoryCanvas canvas(3, 2, Colors::Black);
  for (int x : {-1, 3, -(1 << 28), 1 << 28})
    for (int y : {-1, 0, 2}) canvas.SetPixel(x, y, Colors::White);
  canvas.SetBrush(Colors::White);
  canvas.TextOut(1 << 28, 1 << 28, "Cm", Colors::White);
  canvas.TextOut(-(1 << 28), -5, "Cm", Colors::White);
  EXPECT_EQ(canvas.CountOf(Colors::White), 0);
}

}  // namespace
