#include "ui/image_canvas.h"

#include <gtest/gtest.h>

#include <QFont>

#include "view/memory_canvas.h"

namespace {

QFont TestFont() {
  QFont f("DejaVu Sans");
  f.setPixelSize(11);
  return f;
}

QRgb At(const QImageCanvas& c, int x, int y) {
  return c.Image().pixel(x, y);
}

TEST(QImageCanvas, LinesAndFillsMatchTheMemoryCanvasPixelForPixel) {
  QImageCanvas image(TestFont());
  image.Resize(40, 30, Qt::white);
  MemoryCanvas memory(40, 30, Colors::White);
  for (Canvas* c : {static_cast<Canvas*>(&image), static_cast<Canvas*>(&memory)}) {
    c->SetBrush(Colors::Black);
    c->FillRect(-5, 2, 30, 50);  // clipped on the left and at the bottom
    c->SetPen(Colors::Red);
    c->MoveTo(1, 1);
    c->LineTo(37, 20);
    c->LineTo(37, 20);
    c->SetPixel(39, 29, Colors::Lime);
    c->SetPixel(40, 29, Colors::Lime);  // outside: ignored
  }
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const Rgb p = memory.Pixel(x, y);
      ASSERT_EQ(At(image, x, y), qRgb(p.r, p.g, p.b)) << x << "," << y;
    }
}

TEST(QImageCanvas, TextSitsOnACellOfTheBrushColour) {
  QImageCanvas c(TestFont());
  c.Resize(60, 30, Qt::white);
  c.SetBrush(Colors::Black);
  c.TextOut(10, 5, "12", Colors::Lime);
  // The cell's top-left corner is the text's point; outside it nothing changed.
  EXPECT_EQ(At(c, 10, 5), qRgb(0, 0, 0));
  EXPECT_EQ(At(c, 9, 5), qRgb(255, 255, 255));
  EXPECT_EQ(At(c, 10, 4), qRgb(255, 255, 255));
  int lime = 0, other = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      const QRgb p = At(c, x, y);
      lime += p == qRgb(0, 255, 0);
      other += p != qRgb(0, 255, 0) && p != qRgb(0, 0, 0) && p != qRgb(255, 255, 255);
    }
  EXPECT_GT(lime, 0);
  EXPECT_EQ(other, 0) << "text is drawn without blending";
}

TEST(QImageCanvas, AsksForOneRepaintPerBatchOfDrawing) {
  QImageCanvas c(TestFont());
  c.Resize(10, 10, Qt::white);
  c.MarkShown();
  int asked = 0;
  c.SetOnChange([&] { ++asked; });
  c.SetPixel(1, 1, Colors::Red);
  c.SetBrush(Colors::Black);
  c.FillRect(0, 0, 5, 5);
  EXPECT_EQ(asked, 1);
  c.MarkShown();
  c.SetPixel(2, 2, Colors::Red);
  EXPECT_EQ(asked, 2);
}

TEST(QImageCanvas, ResizeKeepsTheOverlapAndFillsTheRest) {
  QImageCanvas c(TestFont());
  c.Resize(4, 4, Qt::white);
  c.SetPixel(3, 3, Colors::Red);
  c.Resize(6, 5, Qt::gray);
  EXPECT_EQ(c.SurfaceWidth(), 6);
  EXPECT_EQ(c.SurfaceHeight(), 5);
  EXPECT_EQ(At(c, 3, 3), qRgb(255, 0, 0));
  EXPECT_EQ(At(c, 5, 4), QColor(Qt::gray).rgb());
  c.Resize(-3, 2, Qt::white);
  EXPECT_EQ(c.SurfaceWidth(), 0);
  c.SetPixel(0, 0, Colors::Red);  // nothing to draw on, nothing happens
}

}  // namespace
