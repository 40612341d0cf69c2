#include "view/svg_canvas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "memory_canvas.h"
#include "view/shown_view.h"
#include "view/spiral_view.h"
#include "view/taons_view.h"
#include "view/view_commands.h"
#include "view_test_util.h"

namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SvgCanvas, FourPixelsOfASquareInARowAreOneDotAndOthersStayPixels) {
  SvgCanvas c(100, 100);
  // Two pixels that begin a square but do not finish it, then a whole one of another colour.
  c.SetPixel(10, 10, Colors::Lime);
  c.SetPixel(11, 10, Colors::Lime);
  c.SetPixel(40, 40, Colors::Red);
  c.SetPixel(41, 40, Colors::Red);
  c.SetPixel(40, 41, Colors::Red);
  c.SetPixel(41, 41, Colors::Red);
  c.SetPixel(50, 50, Colors::Lime);
  const std::string svg = c.Document();
  EXPECT_EQ(Count(svg, "class=\"dot\""), 1);
  EXPECT_NE(svg.find("<circle class=\"dot\" cx=\"41\" cy=\"41\" r=\"1.25\" fill=\"#ff0000\"/>"),
            std::string::npos)
      << svg;
  EXPECT_EQ(Count(svg, "class=\"pixel\""), 3);
}

TEST(SvgCanvas, WhatLiesOffThePictureOrDrawsNothingLeavesNoShape) {
  SvgCanvas c(100, 50);
  c.SetPixel(-1, 5, Colors::Lime);
  c.SetPixel(100, 5, Colors::Lime);
  c.MoveTo(10, 10);
  c.LineTo(10, 10);
  c.MoveTo(200, 0);
  c.LineTo(300, 40);
  c.FillRect(10, 60, 20, 70);
  c.TextOut(5, -40, "12", Colors::Lime);
  const std::string svg = c.Document();
  EXPECT_EQ(Count(svg, "<circle"), 0);
  EXPECT_EQ(Count(svg, "<line"), 0);
  EXPECT_EQ(Count(svg, "<rect"), 0);
  EXPECT_EQ(Count(svg, "<text"), 0);
}

// A line from pixel (x0, y0) to pixel (x1, y1), one end or both far away, and the ends its
// written part must have.
struct FarLine {
  int x0, y0, x1, y1;
  double fromX, fromY, toX, toY;
};

class SvgFarLine : public testing::TestWithParam<FarLine> {};

// librsvg drew such lines wrongly or not at all once an end lay a few million pixels away.
TEST_P(SvgFarLine, IsCutToThePictureAlongItsOwnLine) {
  const FarLine& l = GetParam();
  SvgCanvas c(100, 50);
  c.SetPen(Colors::Red);
  c.MoveTo(l.x0, l.y0);
  c.LineTo(l.x1, l.y1);
  const std::string svg = c.Document();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const auto at = svg.find("<line");
  ASSERT_NE(at, std::string::npos) << svg;
  ASSERT_EQ(std::sscanf(svg.c_str() + at,
                        "<line class=\"line\" x1=\"%lf\" y1=\"%lf\" x2=\"%lf\" y2=\"%lf\"", &x1,
                        &y1, &x2, &y2),
            4)
      << svg;
  EXPECT_NEAR(x1, l.fromX, 1e-3);
  EXPECT_NEAR(y1, l.fromY, 1e-3);
  EXPECT_NEAR(x2, l.toX, 1e-3);
  EXPECT_NEAR(y2, l.toY, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SvgFarLine,
    testing::Values(FarLine{10, 20, 100000010, 200000020, 10.5, 20.5, 26.25, 52},
                    FarLine{-100000000, 25, 100000000, 25, -2, 25.5, 102, 25.5},
                    FarLine{50, -268435456, 50, 268435456, 50.5, -2, 50.5, 52},
                    FarLine{268435456, 268435456, 20, 10, 62, 52, 20.5, 10.5}));

TEST(SvgCanvas, TextsSitOnTheirCellInTheBrushColour) {
  SvgCanvas c(100, 50, [](std::string_view t) {
    return SvgCanvas::TextBox{7 * static_cast<int>(t.size()), 14, 11};
  });
  c.SetBrush(Colors::Black);
  c.TextOut(20, 30, "a<b", Colors::White);
  const std::string svg = c.Document();
  EXPECT_NE(svg.find("<rect class=\"cell\" x=\"20\" y=\"30\" width=\"21\" height=\"14\" "
                     "fill=\"#000000\"/>\n<text class=\"label\" x=\"20\" y=\"41\" "
                     "fill=\"#ffffff\">a&lt;b</text>"),
            std::string::npos)
      << svg;
}

// The spiral shown turned with the spin's angles still set: the picture of what is shown, and
// the model as it was.
TEST(DrawShownView, DrawsTheSpiralWhereItStandsAndLeavesTheModelAlone) {
  Model m = FirstViewModel();
  const ViewState v = FirstViewState();
  PictureSetup setup;
  setup.spiral = true;
  PrepareView(m, setup);
  m.CenterX = 302;
  m.Teta = 0.3L;
  MemoryCanvas screen(604, 196, Colors::White);
  DrawSpiral(m, screen, v);  // turned by 0.3 on screen

  const Model before = m;
  MemoryCanvas copy(604, 196, Colors::White);
  DrawShownView(m, copy, v);
  EXPECT_EQ(copy.PixelsNot(Colors::Black), screen.PixelsNot(Colors::Black));
  EXPECT_EQ(copy.Texts(), screen.Texts());
  EXPECT_EQ(m.ViewX, before.ViewX);
  EXPECT_EQ(m.Teta, 0.3L);
}

}  // namespace
