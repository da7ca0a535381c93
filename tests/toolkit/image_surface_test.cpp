// SPDX-License-Identifier: MIT
// The image surface: pixels where the figures expect them.
#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "toolkit/image_surface.h"
#include "toolkit/symbol_font.h"

namespace orvi {
namespace {

// Draws on in-memory surfaces and reads pixels, extents and touched rectangles back to pin down
// where each shape lands. Coordinates span 475 units on both axes whatever the pixel size, so a
// 475 x 475 surface maps one unit to one pixel and other sizes exercise the scaling. Pen, fill,
// font and current point are state held by the surface, so each case sets what it needs before it
// draws. image() gives the picture, while the dirty-rectangle calls hand over the touched area and
// clear it.
constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kRed = Rgb(255, 0, 0);

// A 475 x 475 pixel surface, one pixel per unit, on a white background.
class ImageSurfaceTest : public ::testing::Test {
 protected:
  ImageSurfaceTest() : s_(QSize(475, 475)) {
    s_.SetBackColor(kWhite);
    s_.SetForeColor(kRed);
  }
  // An exact match: a blended edge pixel counts as neither Red nor White.
  bool Red(int x, int y) const { return s_.image().pixelColor(x, y) == QColor(255, 0, 0); }
  bool White(int x, int y) const { return s_.image().pixelColor(x, y) == QColor(255, 255, 255); }
  // Counted down a column that a horizontal line crosses, this is the line's thickness.
  int RedInColumn(int x) const {
    int n = 0;
    for (int y = 0; y < s_.image().height(); ++y) n += Red(x, y);
    return n;
  }
  // Counts from `from` up to but not including `to`.
  int RedInRow(int y, int from, int to) const {
    int n = 0;
    for (int x = from; x < to; ++x) n += Red(x, y);
    return n;
  }
  ImageSurface s_;
};

TEST_F(ImageSurfaceTest, WideLineIsAsWideAsThePenAndHasRoundEnds) {
  for (int width : {1, 3, 5, 7}) {
    // The pens grow from 1 to 7, and without a clear each line would lie over the last.
    s_.Cls();
    s_.SetDrawWidth(static_cast<float>(width));
    s_.Line(100, 200, 300, 200, kRed);
    // Column 200 is far from both ends, so only the pen's width shows there, not its caps.
    EXPECT_EQ(RedInColumn(200), width) << "pen " << width;
    // A square cap would start half a pen early, at full width.
    if (width >= 5) {
      // Width 5 looks at column 98 and width 7 at column 97. Width 1 would look at column 100, the
      // line's own first pixel, which is at full width already, so thin pens are left out.
      EXPECT_LT(RedInColumn(100 - width / 2), width) << "pen " << width;
    }
    EXPECT_EQ(s_.CurrentX(), 300);
  }
}

TEST_F(ImageSurfaceTest, PenWidthRoundsHalfToEvenAndNeverBelowOne) {
  struct Case {
    float asked;
    // Halves are exact in binary floating point, so 1.5, 2.5 and 3.5 are true ties and go to 2, 2
    // and 4. 0.4 rounds to 0 and is then raised to 1, as are zero and negative widths.
    int held;
  } cases[] = {{0.4f, 1}, {0, 1},    {-3, 1},       {1.5f, 2},
               {2.5f, 2}, {3.5f, 4}, {4.0f / 3, 1}, {5.0f / 3, 2}};
  for (const Case& c : cases) {
    s_.SetDrawWidth(c.asked);
    EXPECT_EQ(s_.DrawWidth(), c.held) << c.asked;
  }
}

TEST_F(ImageSurfaceTest, DashedLinesHaveGapsAndWidePensIgnoreTheDash) {
  for (DrawStyle style :
       {DrawStyle::Dash, DrawStyle::Dot, DrawStyle::DashDot, DrawStyle::DashDotDot}) {
    // Dashes left from the previous style would show through this one's gaps.
    s_.Cls();
    s_.SetDrawWidth(1);
    s_.SetDrawStyle(style);
    s_.Line(50, 100, 450, 100, kRed);
    // 400 pixels are looked at; fewer than 390 lit means there are gaps, more than 100 that the
    // line is still mostly there to see.
    const int lit = RedInRow(100, 50, 450);
    EXPECT_GT(lit, 100) << static_cast<int>(style);
    EXPECT_LT(lit, 390) << static_cast<int>(style);
  }
  s_.Cls();
  s_.SetDrawWidth(3);
  s_.SetDrawStyle(DrawStyle::Dash);
  s_.Line(50, 100, 450, 100, kRed);
  // Columns 50 to 450 inclusive make 401 pixels, so every one must be lit. The round ends reach
  // past this range and don't affect the count.
  EXPECT_EQ(RedInRow(100, 50, 451), 401);
}

TEST_F(ImageSurfaceTest, FilledCircleIsFilledAndRoundTransparentOneIsNot) {
  s_.SetFillColor(Rgb(0, 0, 255));
  // No fill style has been set, so this also relies on a new surface filling solidly.
  s_.Circle(200, 200, 50, kRed);
  EXPECT_EQ(s_.image().pixelColor(200, 200), QColor(0, 0, 255));
  // Either of two neighbouring pixels may hold the outline; the exact radius is checked in
  // ARadiusIsAWholeNumberOfPixels.
  EXPECT_TRUE(Red(250, 200) || Red(249, 200));
  EXPECT_TRUE(Red(200, 250) || Red(200, 249));
  // The offset of 37 both ways is about 52.3 pixels from the centre, just over the radius of 50.
  EXPECT_TRUE(White(237, 237));  // outside the circle, inside its bounding box
  EXPECT_EQ(s_.CurrentX(), 200);

  s_.Cls();
  s_.SetFillStyle(FillStyle::Transparent);
  s_.Circle(200, 200, 50, kRed);
  EXPECT_TRUE(White(200, 200));
}

TEST(ImageSurfaceScale, CircleStaysRoundOnAWideSurfaceWithRadiusInHorizontalUnits) {
  ImageSurface s(QSize(950, 475));  // two pixels per unit across, one down
  s.SetBackColor(kWhite);
  s.SetFillColor(kRed);
  s.Circle(100, 200, 20, kRed);  // 40 pixels of radius both ways, centred at (200, 200)
  auto red = [&](int x, int y) { return s.image().pixelColor(x, y) == QColor(255, 0, 0); };
  EXPECT_TRUE(red(200, 200));
  EXPECT_TRUE(red(238, 200));
  // A radius scaled by the vertical factor would reach only 20 pixels down, to row 220, and leave
  // row 238 unpainted.
  EXPECT_TRUE(red(200, 238));
  EXPECT_FALSE(red(243, 200));
  EXPECT_FALSE(red(200, 243));
}

TEST_F(ImageSurfaceTest, BackColorErasesAndClsResetsTheCurrentPoint) {
  s_.SetDrawWidth(5);
  s_.Line(10, 10, 400, 400, kRed);
  // Setting the colour must repaint the surface at once, with no Cls in between.
  s_.SetBackColor(Rgb(0, 128, 0));
  // The line runs along the diagonal, so one number serves as both x and y.
  for (int y : {10, 200, 400}) EXPECT_EQ(s_.image().pixelColor(y, y), QColor(0, 128, 0));
  s_.Line(10, 10, 400, 400, kRed);
  // The line before has left the current point at (400, 400), so the zeros below come from Cls.
  s_.Cls();
  EXPECT_EQ(s_.image().pixelColor(200, 200), QColor(0, 128, 0));
  EXPECT_EQ(s_.CurrentX(), 0);
  EXPECT_EQ(s_.CurrentY(), 0);
}

TEST_F(ImageSurfaceTest, LineBoxFillsPerFillStyle) {
  s_.SetFillColor(Rgb(0, 0, 255));
  s_.LineBox(100, 100, 150, 140, kRed);
  EXPECT_TRUE(Red(100, 120));
  // Row 140 is the bottom edge: the second corner belongs to the box.
  EXPECT_TRUE(Red(125, 140));
  EXPECT_EQ(s_.image().pixelColor(125, 120), QColor(0, 0, 255));
  s_.SetFillStyle(FillStyle::Transparent);
  s_.LineBox(300, 300, 250, 260, kRed);  // corners in any order
  EXPECT_TRUE(Red(250, 280));
  EXPECT_TRUE(White(275, 280));
  // The current point is the second corner as passed, not the lower right one after sorting.
  EXPECT_EQ(s_.CurrentX(), 250);
  EXPECT_EQ(s_.CurrentY(), 260);
}

TEST_F(ImageSurfaceTest, LineToAndLineStepDrawFromTheCurrentPointInForeColor) {
  s_.SetCurrentX(100);
  s_.SetCurrentY(100);
  s_.LineTo(200, 100);
  // LineStep takes an offset, not a position: from (200, 100) it goes to (200, 150).
  s_.LineStep(0, 50);
  EXPECT_TRUE(Red(150, 100));
  EXPECT_TRUE(Red(200, 125));
  EXPECT_EQ(s_.CurrentX(), 200);
  EXPECT_EQ(s_.CurrentY(), 150);
}

TEST_F(ImageSurfaceTest, PointsLandOnTheNearestWholePixelHalvesToEven) {
  // One pixel per unit: a fraction of a unit is a fraction of a pixel.
  struct Case {
    float y;
    // 20.5 and 21.5 are both ties, and go to the even rows 20 and 22. -0.4 rounds to row 0, so
    // it's still drawn.
    int row;
  } cases[] = {{20.4f, 20}, {20.5f, 20}, {20.6f, 21}, {21.5f, 22}, {-0.4f, 0}};
  for (const Case& c : cases) {
    s_.Cls();
    s_.Line(100, c.y, 300.5f, c.y, kRed);
    EXPECT_TRUE(Red(200, c.row)) << c.y;
    EXPECT_FALSE(Red(200, c.row + 1)) << c.y;
    // Row 0 has no row above it to read.
    if (c.row > 0) {
      EXPECT_FALSE(Red(200, c.row - 1)) << c.y;
    }
    EXPECT_TRUE(Red(300, c.row)) << c.y;  // 300.5 is pixel 300
    EXPECT_FALSE(Red(301, c.row)) << c.y;
  }
}

TEST(ImageSurfaceScale, ARadiusIsAWholeNumberOfPixels) {
  ImageSurface s(QSize(950, 475));  // two pixels per unit across
  struct Case {
    float radius;
    // The radius is rounded after scaling: 10.25 units are 20.5 pixels, a tie that goes to 20, and
    // 10.75 are 21.5, which goes to 22. Rounding the units first would give 20 for 10.25 but also
    // 20 for 10.3, which must be 21.
    int pixels;
  } cases[] = {{10.25f, 20}, {10.75f, 22}, {10.2f, 20}, {10.3f, 21}};
  for (const Case& c : cases) {
    // Also erases the last circle; the 22 pixel one would otherwise spoil the check outside the 20
    // pixel one after it.
    s.SetBackColor(kWhite);
    s.SetFillColor(kRed);
    s.Circle(100, 200, c.radius, kRed);  // centred at pixel (200, 200)
    auto red = [&](int x, int y) { return s.image().pixelColor(x, y) == QColor(255, 0, 0); };
    EXPECT_TRUE(red(200 + c.pixels, 200)) << c.radius;
    EXPECT_FALSE(red(200 + c.pixels + 1, 200)) << c.radius;
    EXPECT_TRUE(red(200 - c.pixels, 200)) << c.radius;
    EXPECT_FALSE(red(200 - c.pixels - 1, 200)) << c.radius;
    EXPECT_TRUE(red(200, 200 + c.pixels)) << c.radius;
    EXPECT_FALSE(red(200, 200 + c.pixels + 1)) << c.radius;
  }
}

TEST(ImageSurfaceScale, GlyphExtentsAreWholePixelsAtEverySizeAndDensity) {
  // A scale of 2.69 pixels per unit across and 1.52 down, as at 1280 x 720.
  for (double dpi : {96.0, 120.0, 144.0}) {
    ImageSurface s(QSize(1280, 720), dpi);
    s.SetFontName(kSymbolFaceName);
    const double perX = 1280 / 475.0, perY = 720 / 475.0;
    for (float points : {14.0f, 18.0f, 28.0f, 14.0f / 3}) {
      s.SetFontSize(points);
      for (std::uint8_t glyph : {0xAA, 0xAB, 0xAE, 0xD1, 0x9A, 0xCB}) {
        // The surface measures in units, so each extent is multiplied back to pixels. The
        // tolerance below only absorbs float error from that round trip.
        const double w = s.TextWidth(glyph) * perX, h = s.TextHeight(glyph) * perY;
        EXPECT_NEAR(w, std::nearbyint(w), 1e-3) << points << " pt, glyph " << int{glyph};
        EXPECT_NEAR(h, std::nearbyint(h), 1e-3) << points << " pt, glyph " << int{glyph};
        EXPECT_GE(std::nearbyint(w), 1);
        // The line is at least the em, which is the size in whole pixels.
        EXPECT_GE(std::nearbyint(h), std::nearbyint(points * dpi / 72)) << points;
      }
    }
  }
}

TEST_F(ImageSurfaceTest, GlyphPaintsAndMeasuresWithItsTopLeftAtTheCurrentPoint) {
  s_.SetFontName("Wingdings");
  s_.SetFontSize(28);
  const float w = s_.TextWidth(0xAB), h = s_.TextHeight(0xAB);
  EXPECT_GT(w, 10);
  EXPECT_GT(h, 10);
  s_.SetCurrentX(100);
  s_.SetCurrentY(100);
  s_.PrintText(0xAB);
  int lit = 0, outside = 0;
  for (int y = 0; y < 475; ++y) {
    for (int x = 0; x < 475; ++x) {
      // Everything that isn't pure white counts, so smoothed glyph edges must stay inside the box
      // too.
      if (White(x, y)) continue;
      // One pixel of slack on the right and bottom covers extents that end within a pixel.
      const bool inBox = x >= 100 && x < 100 + w + 1 && y >= 100 && y < 100 + h + 1;
      (inBox ? lit : outside) += 1;
    }
  }
  EXPECT_GT(lit, 50);
  EXPECT_EQ(outside, 0);
}

// The first take discards what the fixture's own setup marked, so that the next holds the line
// alone.
TEST_F(ImageSurfaceTest, DirtyRectCoversWhatWasDrawnAndIsForgottenWhenTaken) {
  (void)s_.TakeDirtyRect();
  s_.SetDrawWidth(3);
  s_.Line(100, 50, 200, 60, kRed);
  const QRect r = s_.TakeDirtyRect();
  EXPECT_TRUE(r.contains(QPoint(100, 50)));
  // The 3 pixel pen is centred on row 60 and so reaches row 61, which the rectangle must include.
  EXPECT_TRUE(r.contains(QPoint(200, 61)));
  // The line spans 101 x 11 pixels; the limits leave room for pen and margin but rule out the
  // whole surface.
  EXPECT_LT(r.width(), 120);
  EXPECT_LT(r.height(), 30);
  EXPECT_TRUE(s_.TakeDirtyRect().isNull());
}

// A mixed run of calls whose pens, fills and fonts change between calls.
void DrawMixedCalls(ImageSurface& s, const std::function<void()>& between) {
  s.SetFontName(kSymbolFaceName);
  // Runs one group of calls and then `between`, which is where a caller may force the surface to
  // end its painter.
  const auto step = [&](const std::function<void()>& call) {
    call();
    between();
  };
  step([&] { s.Line(10, 10, 200, 40, kRed); });
  step([&] { s.SetDrawWidth(5); });
  step([&] { s.Line(10, 60, 200, 90, Rgb(0, 0, 255)); });
  step([&] {
    // Back to width 1, since a wider pen ignores the dash.
    s.SetDrawWidth(1);
    s.SetDrawStyle(DrawStyle::DashDot);
    s.Line(10, 120, 400, 130, kRed);
  });
  step([&] {
    s.SetFillColor(Rgb(0, 200, 0));
    s.Circle(300, 300, 40, kRed);
  });
  step([&] {
    s.SetFontSize(20);
    s.SetForeColor(Rgb(90, 0, 90));
    s.SetCurrentX(50);
    s.SetCurrentY(300);
    s.PrintText(0xAB);
  });
  step([&] {
    s.SetFontSize(28);
    s.SetCurrentX(100);
    s.PrintText(0xAC);
  });
  step([&] {
    // Returns to size 20 after 28, so a font wrongly kept from the step before would show.
    s.SetFontSize(20);
    s.SetCurrentX(150);
    s.PrintText(0xAB);
  });
  step([&] {
    s.SetDrawStyle(DrawStyle::Solid);
    s.SetFillStyle(FillStyle::Transparent);
    s.LineBox(350, 20, 450, 80, Rgb(0, 0, 255));
  });
  step([&] {
    s.SetFillStyle(FillStyle::Solid);
    s.SetFillColor(Rgb(250, 200, 0));
    s.LineBox(350, 100, 450, 160, kRed);
  });
  // Starts where the last LineBox left the current point, at (450, 160), and uses the fore colour
  // set before the first glyph.
  step([&] { s.LineTo(10, 460); });
}

TEST(ImageSurfaceState, OnePainterForManyCallsDrawsWhatAFreshPainterPerCallDraws) {
  for (Antialiasing aa : {Antialiasing::Off, Antialiasing::On}) {
    ImageSurface kept(QSize(475, 475), 96.0, aa), fresh(QSize(475, 475), 96.0, aa);
    DrawMixedCalls(kept, [] {});
    // Reading the picture ends the painter: every call starts from a new one.
    DrawMixedCalls(fresh, [&fresh] { (void)fresh.image(); });
    // Equality is pixel for pixel, so any pen, brush or font state that goes stale in the kept
    // painter shows as a difference.
    EXPECT_EQ(kept.image(), fresh.image()) << (aa == Antialiasing::On ? "smooth" : "aliased");
  }
}

TEST_F(ImageSurfaceTest, APictureTakenEarlierKeepsItsPixelsWhileDrawingGoesOn) {
  for (int width : {1, 5}) {
    s_.Cls();
    s_.SetDrawWidth(static_cast<float>(width));
    s_.Line(10, 10, 100, 10, kRed);
    // Copying a QImage shares its pixels until one side is written to, so drawing on must not
    // write into the shared buffer.
    const QImage taken = s_.image();
    s_.Line(10, 200, 100, 200, kRed);
    s_.Circle(300, 300, 20, kRed);
    EXPECT_EQ(taken.pixelColor(50, 200), QColor(255, 255, 255)) << "pen " << width;
    EXPECT_EQ(taken.pixelColor(320, 300), QColor(255, 255, 255)) << "pen " << width;
    EXPECT_TRUE(Red(50, 200)) << "pen " << width;
    EXPECT_TRUE(Red(320, 300)) << "pen " << width;
  }
}

// The first take matters for the count: a surface already touched has no step from clean to
// touched, and the callback would stay silent.
TEST_F(ImageSurfaceTest, TouchedAreaStaysAFewRectanglesThatCoverEveryDrawnPixel) {
  int told = 0;
  s_.SetDirtyCallback([&told] { ++told; });
  (void)s_.TakeDirtyRects();
  s_.SetFillColor(kRed);
  // The multipliers scatter the centres: i = 13 gives (41, 249). Centres stay between 10 and 459,
  // so no circle of radius 3 is cut off by the edge.
  for (int i = 0; i < 40; ++i) s_.Circle(10 + (i * 37) % 450, 10 + (i * 53) % 450, 3, kRed);
  EXPECT_EQ(told, 1);  // once, when the surface went from clean to touched
  const std::vector<QRect> rects = s_.TakeDirtyRects();
  ASSERT_FALSE(rects.empty());
  EXPECT_LE(rects.size(), static_cast<std::size_t>(ImageSurface::kMaxDirtyRects));
  for (std::size_t i = 0; i < rects.size(); ++i) {
    // Disjoint rectangles mean no pixel is handed over twice.
    for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].intersects(rects[j]));
  }
  for (int y = 0; y < 475; ++y) {
    for (int x = 0; x < 475; ++x) {
      if (White(x, y)) continue;
      const bool covered =
          std::any_of(rects.begin(), rects.end(), [&](const QRect& r) { return r.contains(x, y); });
      // Stops at the first uncovered pixel instead of reporting thousands.
      ASSERT_TRUE(covered) << x << "," << y;
    }
  }
  EXPECT_TRUE(s_.TakeDirtyRects().empty());
  s_.Line(1, 1, 2, 2, kRed);
  // Taking the rectangles made the surface clean again, so the next drawing is announced anew.
  EXPECT_EQ(told, 2);
}

TEST_F(ImageSurfaceTest, TwoTouchesFarApartStayTwoRectangles) {
  (void)s_.TakeDirtyRects();
  s_.Line(10, 10, 20, 10, kRed);
  s_.Line(400, 400, 410, 400, kRed);
  // One rectangle around both would cover about 400 x 390 pixels for two short strokes.
  EXPECT_EQ(s_.TakeDirtyRects().size(), 2u);
}

TEST(ImageSurfaceTarget, DrawsIntoTheImageItIsGivenAndKeepsItsPixels) {
  QImage given(200, 100, QImage::Format_RGB32);
  given.fill(QColor(0, 0, 255));
  ImageSurface s(QSize(10, 10));
  s.UseImage(&given);
  // A new target counts as touched in full, even before anything is drawn.
  EXPECT_EQ(s.TakeDirtyRect(), given.rect());
  // 237.5 is half of 475 units, so on 100 rows it's row 50.
  s.Line(0, 237.5f, 475, 237.5f, kRed);  // across the middle row
  // Compares addresses: the surface works in the caller's own object, which therefore has to
  // outlive that use.
  EXPECT_EQ(&s.image(), &given);
  EXPECT_EQ(given.pixelColor(100, 50), QColor(255, 0, 0));
  EXPECT_EQ(given.pixelColor(100, 10), QColor(0, 0, 255));  // what was there stays
  // Back to a picture of its own, of the same size, in the back colour.
  s.UseImage(nullptr);
  EXPECT_NE(&s.image(), &given);
  EXPECT_EQ(s.image().size(), given.size());
  // Black is the back colour here because the case never sets one.
  EXPECT_EQ(s.image().pixelColor(100, 50), QColor(0, 0, 0));
  EXPECT_EQ(given.pixelColor(100, 50), QColor(255, 0, 0));
}

TEST(ImageSurfaceTarget, ResizedIntoTheCallersImageItIsRefilledAndDrawnThere) {
  ImageSurface s(QSize(10, 10));
  s.SetBackColor(Rgb(10, 20, 30));
  QImage given(200, 100, QImage::Format_RGB32);
  given.fill(Qt::white);
  s.ResizeInto(&given);
  EXPECT_EQ(&s.image(), &given);
  // Unlike UseImage, ResizeInto overwrites what the image held; the white is gone from corner to
  // corner.
  EXPECT_EQ(given.pixelColor(0, 0), QColor(10, 20, 30));
  EXPECT_EQ(given.pixelColor(199, 99), QColor(10, 20, 30));
  EXPECT_EQ(s.TakeDirtyRect(), given.rect());
  s.Line(0, 237.5f, 475, 237.5f, kRed);
  EXPECT_EQ(given.pixelColor(100, 50), QColor(255, 0, 0));
  // A resize of its own leaves the caller's image alone.
  s.Resize(QSize(30, 30));
  EXPECT_NE(&s.image(), &given);
  EXPECT_EQ(given.pixelColor(100, 50), QColor(255, 0, 0));
}

TEST(ImageSurfaceTarget, MovedIntoAWindowBufferItKeepsThePictureAndDrawsTheSamePixels) {
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    ImageSurface alone(QSize(475, 475)), moved(QSize(475, 475));
    QImage buffer(475, 475, format);
    // Same density as the surface's own picture, so that it can't cause a difference in the
    // comparison.
    buffer.setDotsPerMeterX(moved.image().dotsPerMeterX());
    buffer.setDotsPerMeterY(moved.image().dotsPerMeterY());
    for (ImageSurface* s : {&alone, &moved}) {
      s->SetBackColor(Rgb(10, 20, 30));
      s->Line(0, 0, 475, 475, kRed);
    }
    (void)moved.TakeDirtyRects();
    ASSERT_TRUE(moved.MoveInto(&buffer));
    // The move copies the picture without changing how it looks, so nothing needs repainting.
    EXPECT_TRUE(moved.TakeDirtyRects().empty());
    EXPECT_EQ(buffer.pixelColor(100, 100), QColor(255, 0, 0));
    DrawMixedCalls(alone, [] {});
    DrawMixedCalls(moved, [] {});
    EXPECT_EQ(&moved.image(), &buffer);
    // Converted first, because images of different formats compare unequal even with equal
    // colours.
    EXPECT_EQ(alone.image(), buffer.convertToFormat(QImage::Format_RGB32)) << format;
    moved.MoveOut();
    buffer.fill(Qt::black);  // the window's buffer may go; the picture stays
    EXPECT_EQ(alone.image(), moved.image().convertToFormat(QImage::Format_RGB32)) << format;
  }
  ImageSurface s(QSize(100, 100));
  QImage wrongSize(50, 100, QImage::Format_RGB32);
  // A buffer of another size is refused and the surface stays on its own image.
  EXPECT_FALSE(s.MoveInto(&wrongSize));
  EXPECT_NE(&s.image(), &wrongSize);
}

TEST(ImageSurfaceTarget, AnAdoptedPictureIsTheSurfacesImageWithoutACopy) {
  ImageSurface s(QSize(10, 10), 120.0);
  bool told = false;
  s.SetDirtyCallback([&] { told = true; });
  QImage desktop(300, 200, QImage::Format_RGB32);
  desktop.fill(QColor(40, 80, 120));
  // constBits() reads the address without detaching, and has to be called before the image is
  // moved from.
  const uchar* pixels = desktop.constBits();
  s.AdoptPicture(std::move(desktop));
  EXPECT_EQ(s.image().constBits(), pixels);  // handed over, not copied
  EXPECT_EQ(s.image().size(), QSize(300, 200));
  // Dots per inch become dots per metre: 120 / 0.0254 is 4724.4, rounded to 4724. The surface's
  // density wins over the picture's own.
  EXPECT_EQ(s.image().dotsPerMeterX(), std::lround(120.0 / 0.0254));
  EXPECT_TRUE(told);
  EXPECT_EQ(s.TakeDirtyRect(), QRect(0, 0, 300, 200));
  // Drawing goes on over it, in units of the new size.
  s.Line(0, 237.5f, 475, 237.5f, kRed);
  EXPECT_EQ(s.image().pixelColor(150, 100), QColor(255, 0, 0));
  EXPECT_EQ(s.image().pixelColor(150, 20), QColor(40, 80, 120));

  // A picture still shared keeps the caller's pixels as they were.
  QImage kept(50, 50, QImage::Format_ARGB32);
  kept.fill(QColor(1, 2, 3));
  // Passed without a move, so the caller still shares the pixels and the surface must draw on a
  // copy.
  s.AdoptPicture(kept);
  s.Line(0, 0, 475, 475, kRed);
  EXPECT_EQ(kept.pixelColor(25, 25), QColor(1, 2, 3));
  EXPECT_EQ(s.image().format(), QImage::Format_RGB32);
  EXPECT_EQ(s.image().pixelColor(25, 25), QColor(255, 0, 0));
}

TEST(ImageSurfaceState, AGlyphIsMeasuredAtTheFontSizeInForceWhenItIsDrawn) {
  // The font is looked up only when a glyph needs it, after any number of changes.
  ImageSurface late(QSize(400, 400)), early(QSize(400, 400));
  early.SetFontName("Wingdings");
  early.SetFontSize(30);
  // Measuring here makes this surface look its font up early; the other one goes through several
  // names and sizes first.
  const float earlyWidth = early.TextWidth(0xAB);
  late.SetFontSize(8);
  late.SetFontName("Courier");
  late.SetFontName("Wingdings");
  late.SetFontSize(30);
  EXPECT_FLOAT_EQ(late.TextWidth(0xAB), earlyWidth);
  EXPECT_FLOAT_EQ(late.TextHeight(0xAB), early.TextHeight(0xAB));
  late.SetFontSize(10);
  EXPECT_LT(late.TextHeight(0xAB), early.TextHeight(0xAB));
  // Going down to 10 and back to 30 must leave no trace in the glyphs painted below.
  late.SetFontSize(30);
  for (ImageSurface* s : {&late, &early}) {
    s->SetCurrentX(100);
    s->SetCurrentY(100);
    s->PrintText(0xAB);
  }
  EXPECT_EQ(late.image(), early.image());
}

TEST(SymbolFont, EveryFigureGlyphHasItsCharacter) {
  const std::uint8_t codes[] = {0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xD1,
                                0xCD, 0x9A, 0xCB, 0x9B, 0xD0, 0xD4};
  // Zero means the code has no character. The code is widened to int because a std::uint8_t would
  // print as a character.
  for (std::uint8_t c : codes) EXPECT_NE(SymbolCodeToUnicode(c), 0u) << int{c};
  EXPECT_EQ(SymbolCodeToUnicode(0xAB), U'\u2605');
  // This character lies above U+FFFF, so the result needs more than 16 bits.
  EXPECT_EQ(SymbolCodeToUnicode(0x9B), U'\U0001F65C');
}

}  // namespace
}  // namespace orvi
