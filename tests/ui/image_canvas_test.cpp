/*
 * Checks a canvas that draws into a QImage by reading its pixels back. Lines and fills are
 * compared with a second canvas kept in memory, labels with what a QPainter puts on an image of
 * its own, and erases with the plain brush colour. Other tests count the repaints asked for, and
 * follow the picture through resizes, down to an empty one. Each canvas is built with the same
 * font and given a size by Resize before it is drawn on.
 */
#include "image/image_canvas.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QtGlobal>
#include <functional>

#include "memory_canvas.h"

namespace {

// The size is set in pixels, not points, so the labels do not grow or shrink with the screen's
// resolution.
QFont TestFont() {
  QFont f("DejaVu Sans");
  f.setPixelSize(11);
  return f;
}

// The point must lie inside the picture. The value carries its alpha byte, so it equals a qRgb()
// colour only where the pixel is fully opaque.
QRgb At(const QImageCanvas& c, int x, int y) {
  return c.Image().pixel(x, y);
}

TEST(QImageCanvas, LinesAndFillsMatchTheMemoryCanvasPixelForPixel) {
  QImageCanvas image(TestFont());
  image.Resize(40, 30, Qt::white);
  MemoryCanvas memory(40, 30, Colors::White);
  // Both canvases get the same calls through the Canvas interface. The casts give the braced list
  // a single element type, without which it would not compile.
  for (Canvas* c : {static_cast<Canvas*>(&image), static_cast<Canvas*>(&memory)}) {
    c->SetBrush(Colors::Black);
    c->FillRect(-5, 2, 30, 50);  // clipped on the left and at the bottom
    c->SetPen(Colors::Red);
    c->MoveTo(1, 1);
    c->LineTo(37, 20);
    // A line of no length, from (37, 20) to itself: the two canvases must agree on that too.
    c->LineTo(37, 20);
    c->SetPixel(39, 29, Colors::Lime);
    c->SetPixel(40, 29, Colors::Lime);  // outside: ignored
  }
  // Both pictures began white, so this also compares the pixels that no call touched. The first
  // difference ends the test and gives its place.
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
      // Counts what is neither text, cell nor background. A smoothed edge of a letter, such as
      // qRgb(0, 128, 0), would land here.
      other += p != qRgb(0, 255, 0) && p != qRgb(0, 0, 0) && p != qRgb(255, 255, 255);
    }
  EXPECT_GT(lime, 0);
  EXPECT_EQ(other, 0) << "text is drawn without blending";
}

TEST(QImageCanvas, AsksForOneRepaintPerBatchOfDrawing) {
  QImageCanvas c(TestFont());
  c.Resize(10, 10, Qt::white);
  // Closes the batch that Resize may have opened, so that the counting below starts afresh.
  c.MarkShown();
  int asked = 0;
  c.SetOnChange([&] { ++asked; });
  c.SetPixel(1, 1, Colors::Red);
  c.SetBrush(Colors::Black);
  c.FillRect(0, 0, 5, 5);
  // Two drawing calls share one request, setting the brush aside: the first asks, and nothing more
  // is asked until MarkShown says the picture has been shown.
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
  // (5, 4) is the far corner of the 6 by 5 picture, outside the old 4 by 4 one, so it takes the
  // new fill colour.
  EXPECT_EQ(At(c, 5, 4), QColor(Qt::gray).rgb());
  // A negative width counts as zero and leaves an empty picture.
  c.Resize(-3, 2, Qt::white);
  EXPECT_EQ(c.SurfaceWidth(), 0);
  c.SetPixel(0, 0, Colors::Red);  // nothing to draw on, nothing happens
}

// A window shrunk until its bottom panel covers the whole picture leaves the area no height;
// that size, and growing back from it, must pass without Qt's complaints on the terminal.
TEST(QImageCanvas, ShrinkingToNothingAndBackSaysNothing) {
  // Static, because a Qt message handler is a plain function pointer and its lambda can capture
  // nothing. It outlives the test, hence the clear() before use.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
  QImageCanvas c(TestFont());
  c.Resize(40, 30, Qt::white);
  c.SetPixel(1, 1, Colors::Red);
  c.Resize(40, 0, Qt::white);
  EXPECT_EQ(c.SurfaceHeight(), 0);
  c.Resize(0, 30, Qt::white);
  c.Resize(40, 30, Qt::gray);
  // The handler serves the whole process, so the previous one goes back before the checks; left in
  // place, it would swallow the messages of later tests.
  qInstallMessageHandler(previous);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
  // The red dot is gone: at a height of 0 there was no overlap to keep, so the last Resize filled
  // all 40 by 30 pixels with grey.
  EXPECT_EQ(At(c, 1, 1), QColor(Qt::gray).rgb());
}

// The erase at every step refills only where the last picture drew; it must still leave every
// pixel in the brush colour, whatever was drawn and wherever.
TEST(QImageCanvas, AWholeFillLeavesNothingOfWhatWasDrawnBefore) {
  struct Case {
    const char* name;
    std::function<void(QImageCanvas&)> draw;
    Rgb erase;
  };
  const Case cases[] = {
      {"dots and labels at the edges",
       [](QImageCanvas& c) {
         // Integer division makes -1 / 2 zero, so the first dot is at (-1, 0), just off the left
         // edge; the last is at (76, 38).
         for (int x = -1; x < 80; x += 7) c.SetPixel(x, x / 2, Colors::Lime);
         c.TextOut(-3, -4, "Cm", Colors::White);
         c.TextOut(72, 52, "48", Colors::Lime);
         c.TextOut(30, 20, "Wg", Colors::Red);
       },
       Colors::Black},
      {"lines and a partial fill",
       [](QImageCanvas& c) {
         c.SetPen(Colors::Red);
         c.MoveTo(0, 59);
         c.LineTo(79, 0);
         c.SetBrush(Colors::Aqua);
         c.FillRect(10, 10, 30, 25);
         c.SetBrush(Colors::Black);
       },
       Colors::Black},
      {"more places than are kept",
       [](QImageCanvas& c) {
         // 30 rows of 40 dots, 1200 separate places in each round.
         for (int y = 0; y < 60; y += 2)
           for (int x = 0; x < 80; x += 2) c.SetPixel(x, y, Colors::Yellow);
       },
       Colors::Black},
      {"an erase in another colour", [](QImageCanvas& c) { c.SetPixel(5, 5, Colors::Red); },
       Colors::White},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QImageCanvas c(TestFont());
    c.Resize(80, 60, Qt::gray);
    // The first round follows a resize; the later ones follow an erase, when the canvas has an
    // earlier fill to build on.
    for (int round = 0; round < 3; ++round) {
      c.SetBrush(Colors::Black);
      c.FillRect(0, 0, 80, 60);
      k.draw(c);
      // In the last case this turns black into white: refilling only the dot at (5, 5) would leave
      // the rest of the picture black.
      c.SetBrush(k.erase);
      c.FillRect(-10, -10, 100, 100);
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
          ASSERT_EQ(At(c, x, y), qRgb(k.erase.r, k.erase.g, k.erase.b)) << x << "," << y;
    }
    // A resize keeps the old picture: the next erase must not trust the last one.
    c.SetPixel(1, 1, Colors::Red);
    c.Resize(90, 60, Qt::gray);
    c.SetBrush(k.erase);
    c.FillRect(0, 0, 90, 60);
    // (1, 1) was drawn before the resize and (85, 5) lies in the strip it added, columns 80 to 89.
    // Both must take the erase colour.
    EXPECT_EQ(At(c, 1, 1), qRgb(k.erase.r, k.erase.g, k.erase.b));
    EXPECT_EQ(At(c, 85, 5), qRgb(k.erase.r, k.erase.g, k.erase.b));
  }
}

// Labels are drawn once and copied afterwards; the copy must be what the painter draws.
TEST(QImageCanvas, ALabelDrawnAgainIsWhatThePainterDrawsOnItsCell) {
  struct Case {
    const char* text;
    int x, y;
    Rgb fore, back;
  };
  const Case cases[] = {
      {"Cm", 10, 5, Colors::White, Colors::Black},   {"Cm", 30, 12, Colors::White, Colors::Black},
      {"47", -4, 20, Colors::Lime, Colors::Black},   {"Wg", 50, 22, Colors::Red, Colors::Aqua},
      {"Cm", 55, -6, Colors::Yellow, Colors::Black},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    QImageCanvas c(TestFont());
    c.Resize(60, 30, Qt::gray);
    c.SetBrush(k.back);
    c.TextOut(0, 0, k.text, k.fore);  // the first drawing of this label
    // Blue covers the first drawing, so the label found below can only come from the second one.
    c.SetBrush(Rgb{0, 0, 255});
    c.FillRect(0, 0, 60, 30);
    c.SetBrush(k.back);
    c.TextOut(k.x, k.y, k.text, k.fore);

    QImage expected(60, 30, QImage::Format_RGB32);
    expected.fill(QColor(0, 0, 255));
    QFont font = TestFont();
    // The canvas draws its text without blending, so the reference must as well, or the letters'
    // edges would differ.
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    QPainter painter(&expected);
    painter.setFont(font);
    painter.fillRect(QRect(k.x, k.y, metrics.horizontalAdvance(k.text), metrics.height()),
                     QColor(k.back.r, k.back.g, k.back.b));
    painter.setPen(QColor(k.fore.r, k.fore.g, k.fore.b));
    // drawText takes the baseline, while TextOut takes the top of the cell; adding the ascent
    // turns one into the other.
    painter.drawText(QPoint(k.x, k.y + metrics.ascent()), k.text);
    painter.end();
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x) ASSERT_EQ(At(c, x, y), expected.pixel(x, y)) << x << "," << y;
  }
}

}  // namespace
