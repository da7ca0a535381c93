// SPDX-License-Identifier: MIT
#include "win32/gdi_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/figure_context.h"
#include "engine/symbol_glyphs.h"
#include "figures/figure_table.h"

namespace orvi {
namespace {

// The tests compare pixels for equality, so they use full-strength colours that cannot be mistaken
// for each other.
constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kBlue = Rgb(0, 0, 255);

// A white surface of 475 x 475 pixels: one pixel per unit.
class GdiSurfaceTest : public ::testing::Test {
 protected:
  GdiSurfaceTest() : s(475, 475) { s.SetBackColor(kWhite); }

  // Right and bottom are excluded, as usual for a RECT, so {0, 0, 475, 475} covers the whole
  // surface. Each match adds 1.
  int CountColor(Color c, RECT r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += s.PixelAt(x, y) == c;
    return n;
  }

  GdiSurface s;
};

TEST_F(GdiSurfaceTest, WidePenEndsRound) {
  s.SetDrawWidth(9);
  s.Line(100, 100, 200, 100, kRed);
  EXPECT_EQ(s.PixelAt(150, 100), kRed);
  // A pen 9 wide covers 4 pixels on either side of its centre, rows 96 to 104 here; row 106 is
  // clear of it.
  EXPECT_EQ(s.PixelAt(150, 104), kRed);
  EXPECT_EQ(s.PixelAt(150, 106), kWhite);
  // The round end reaches half the width beyond the end point, but not its corner.
  EXPECT_EQ(s.PixelAt(203, 100), kRed);
  // This point is 4 across and 4 down from the end, about 5.7 away and so outside the radius of
  // 4.5. A square end would paint it.
  EXPECT_EQ(s.PixelAt(204, 104), kWhite);
  EXPECT_FLOAT_EQ(s.CurrentX(), 200);
  EXPECT_FLOAT_EQ(s.CurrentY(), 100);
}

TEST_F(GdiSurfaceTest, EachAxisScalesOnItsOwn) {
  // Both axes span 475 units whatever the pixel size, so a unit is 2 pixels across and 0.2 down
  // here.
  GdiSurface wide(950, 95);
  wide.SetBackColor(kWhite);
  wide.Line(237.5f, 0, 237.5f, 475, kBlue);  // x 475 px; y spans the 95 pixels
  EXPECT_EQ(wide.PixelAt(475, 10), kBlue);
  EXPECT_EQ(wide.PixelAt(475, 90), kBlue);
  EXPECT_EQ(wide.PixelAt(470, 50), kWhite);
}

// The one-pixel patterns as runs of drawn and skipped pixels along a line.
struct DashCase {
  DrawStyle style;
  std::vector<int> runs;
};

// The test library finds this by argument type and uses it to describe a case, so it has to stay
// in the namespace of DashCase.
void PrintTo(const DashCase& c, std::ostream* os) { *os << "style " << static_cast<int>(c.style); }

class DashTest : public GdiSurfaceTest, public ::testing::WithParamInterface<DashCase> {};

TEST_P(DashTest, OnePixelPenHasTheClassicPattern) {
  s.SetDrawStyle(GetParam().style);
  s.Line(10, 50, 300, 50, kRed);
  std::vector<int> runs;
  bool on = true;
  int run = 0;
  // A run is stored only when a pixel of the other kind follows it. For Dash the first white pixel
  // is at x = 28, which stores 18 and starts the gap's count at 1. The loop stops once enough runs
  // are stored, so one cut off by the line's end is not compared.
  for (int x = 10; x < 300 && runs.size() < GetParam().runs.size(); ++x) {
    if ((s.PixelAt(x, 50) == kRed) == on) {
      ++run;
    } else {
      runs.push_back(run);
      on = !on;
      run = 1;
    }
  }
  EXPECT_EQ(runs, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(Styles, DashTest,
                         ::testing::Values(DashCase{DrawStyle::Dash, {18, 6, 18, 6}},
                                           DashCase{DrawStyle::Dot, {3, 3, 3, 3}},
                                           DashCase{DrawStyle::DashDot, {9, 6, 3, 6, 9}},
                                           DashCase{DrawStyle::DashDotDot, {9, 3, 3, 3, 3, 3, 9}}),
                         [](const ::testing::TestParamInfo<DashCase>& info) {
                           // Test names must be unique and made of letters, digits and
                           // underscores, hence the style's number.
                           return "style" + std::to_string(static_cast<int>(info.param.style));
                         });

TEST_F(GdiSurfaceTest, PatternsShowOnlyOnOnePixelPens) {
  s.SetDrawStyle(DrawStyle::Dash);
  s.SetDrawWidth(2);
  s.Line(10, 50, 300, 50, kRed);
  // The pixels next to both ends are left out, so only the body of the line is judged. ASSERT
  // stops at the first gap instead of reporting each pixel.
  for (int x = 12; x < 298; ++x) ASSERT_EQ(s.PixelAt(x, 50), kRed) << x;
}

TEST_F(GdiSurfaceTest, CirclesFillPerFillStyleAndStayRound) {
  GdiSurface flat(950, 475);  // two pixels per unit across, one down
  flat.SetBackColor(kWhite);
  flat.SetFillColor(kBlue);
  flat.SetFillStyle(FillStyle::Solid);
  flat.Circle(100, 200, 20, kRed);  // 40 pixels in both directions
  // The centre is at pixel 200,200. The radius of 20 units is 40 pixels by the horizontal scale
  // and is used downwards too, where the vertical scale would give 20.
  EXPECT_EQ(flat.PixelAt(200, 200), kBlue);
  EXPECT_EQ(flat.PixelAt(240, 200), kRed);
  EXPECT_EQ(flat.PixelAt(200, 240), kRed);
  EXPECT_EQ(flat.PixelAt(200, 244), kWhite);

  flat.SetFillStyle(FillStyle::Transparent);
  flat.Circle(300, 200, 20, kRed);
  // The fill colour is still blue, so a white centre shows that the style alone turned filling
  // off.
  EXPECT_EQ(flat.PixelAt(600, 200), kWhite);
  EXPECT_EQ(flat.PixelAt(640, 200), kRed);
  EXPECT_FLOAT_EQ(flat.CurrentX(), 300);
}

TEST_F(GdiSurfaceTest, BoxesIncludeBothCornersAndFill) {
  s.SetFillColor(kBlue);
  s.LineBox(50, 60, 20, 30, kRed);  // corners in either order
  EXPECT_EQ(s.PixelAt(20, 30), kRed);
  EXPECT_EQ(s.PixelAt(50, 60), kRed);
  EXPECT_EQ(s.PixelAt(35, 45), kBlue);
  EXPECT_EQ(s.PixelAt(51, 61), kWhite);
  // The current point ends at the second corner given, not at the lower right one.
  EXPECT_FLOAT_EQ(s.CurrentX(), 20);
  EXPECT_FLOAT_EQ(s.CurrentY(), 30);
}

TEST_F(GdiSurfaceTest, LineToAndLineStepDrawFromTheCurrentPoint) {
  s.SetForeColor(kRed);
  s.SetCurrentX(10);
  s.SetCurrentY(10);
  s.LineTo(100, 10);
  // The step is relative: from 100,10 it runs to 100,60. Neither call names a colour, so both use
  // the fore colour.
  s.LineStep(0, 50);
  EXPECT_EQ(s.PixelAt(50, 10), kRed);
  EXPECT_EQ(s.PixelAt(100, 40), kRed);
  EXPECT_FLOAT_EQ(s.CurrentY(), 60);
}

TEST_F(GdiSurfaceTest, AOnePixelLineHoldsBothEndsAndNothingBeyond) {
  // From (200, 200) in eight directions: the end point is drawn, as on the image
  // surface, where GDI's own line stops a pixel short.
  const POINT ends[] = {{260, 200}, {260, 240}, {240, 260}, {200, 260},
                        {140, 200}, {160, 140}, {200, 130}, {255, 150}};
  for (const POINT e : ends) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y);
    s.Cls();
    s.Line(200, 200, static_cast<float>(e.x), static_cast<float>(e.y), kRed);
    EXPECT_EQ(s.PixelAt(200, 200), kRed);
    EXPECT_EQ(s.PixelAt(e.x, e.y), kRed);
    const int sx = e.x > 200 ? 1 : e.x < 200 ? -1 : 0, sy = e.y > 200 ? 1 : e.y < 200 ? -1 : 0;
    EXPECT_EQ(s.PixelAt(e.x + sx, e.y + sy), kWhite);
    EXPECT_EQ(s.PixelAt(200 - sx, 200 - sy), kWhite);
  }
  // Dashes keep GDI's own pattern and end.
  s.Cls();
  s.SetDrawStyle(DrawStyle::Dot);
  s.Line(100, 100, 300, 100, kRed);
  EXPECT_GT(CountColor(kWhite, RECT{100, 100, 300, 101}), 50);
}

TEST_F(GdiSurfaceTest, BackColorAndClsFillEverything) {
  s.Line(0, 0, 475, 475, kRed);
  s.SetBackColor(kBlue);
  EXPECT_EQ(CountColor(kBlue, {0, 0, 475, 475}), 475 * 475);
  s.Line(0, 0, 475, 475, kRed);
  // Moved off zero first, so the check below can tell that Cls put it back.
  s.SetCurrentX(30);
  s.Cls();
  EXPECT_EQ(CountColor(kBlue, {0, 0, 475, 475}), 475 * 475);
  EXPECT_FLOAT_EQ(s.CurrentX(), 0);
}

TEST_F(GdiSurfaceTest, OnlyTheTouchedRectangleIsInvalidated) {
  HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 475, 475, nullptr, nullptr, nullptr,
                           nullptr);
  ASSERT_NE(w, nullptr);
  ShowWindow(w, SW_SHOWNA);
  UpdateWindow(w);
  // Filling the background touched the whole surface. That rectangle and the window's own pending
  // paint are cleared before attaching, so what is seen later comes from the line alone.
  s.TakeDirtyRect();
  ValidateRect(w, nullptr);
  s.AttachWindow(w);
  EXPECT_EQ(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(s.Hwnd())), w);
  s.SetDrawWidth(3);
  s.Line(100, 100, 120, 110, kRed);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
  // A pen 3 wide reaches one pixel past the line, covering 99 to 121 across and 99 to 111 down;
  // the right and bottom edges are exclusive, hence 122 and 112. The size limits leave some slack
  // but rule out invalidating everything.
  EXPECT_LE(update.left, 99);
  EXPECT_LE(update.top, 99);
  EXPECT_GE(update.right, 122);
  EXPECT_GE(update.bottom, 112);
  EXPECT_LT(update.right - update.left, 40);
  EXPECT_LT(update.bottom - update.top, 30);
  const RECT dirty = s.TakeDirtyRect();
  RECT both{};
  EXPECT_TRUE(IntersectRect(&both, &dirty, &update))
      << dirty.left << "," << dirty.top << "-" << dirty.right << "," << dirty.bottom << " vs "
      << update.left << "," << update.top << "-" << update.right << "," << update.bottom;
  EXPECT_LT(dirty.right - dirty.left, 40);
  DestroyWindow(w);
  // Drawing after the window is gone goes on in the bitmap.
  s.Line(10, 10, 20, 20, kBlue);
  EXPECT_EQ(s.PixelAt(15, 15), kBlue);
}

// Every glyph the figures print has a size and paints in the fore colour: the
// symbol font where it holds the glyph, else a font with its Unicode character.
TEST_F(GdiSurfaceTest, EveryGlyphIsFoundMeasuredAndDrawn) {
  s.SetFontName(kSymbolFaceName);
  s.SetFontSize(24);
  s.SetForeColor(kRed);
  int slot = 0;
  for (const std::uint8_t code :
       {0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xD1, 0xCD, 0x9A, 0xCB, 0x9B, 0xD0, 0xD4}) {
    SCOPED_TRACE(int{code});
    EXPECT_NE(s.FontFor(code).font, nullptr);
    const float w = s.TextWidth(code), h = s.TextHeight(code);
    EXPECT_GT(w, 5);
    EXPECT_GT(h, 5);
    // Ten glyphs to a row, 40 pixels apart, with rows 60 apart, to keep them off each other: slot
    // 10 starts the second row at 0,100.
    const float x = 40.0f * static_cast<float>(slot % 10), y = 40.0f + 60.0f * (slot / 10);
    ++slot;
    s.SetCurrentX(x);
    s.SetCurrentY(y);
    s.PrintText(code);
    const RECT cell{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + w),
                    static_cast<LONG>(y + h)};
    // Glyph edges are smoothed: count every pixel tinted toward the fore colour.
    int painted = 0;
    for (LONG py = cell.top; py < cell.bottom; ++py)
      for (LONG px = cell.left; px < cell.right; ++px) {
        const Color c = s.PixelAt(px, py);
        // Red blended into white keeps red at 255 and lowers green and blue alike, so a coloured
        // fringe is not counted.
        painted += c != kWhite && RedOf(c) == 255 && GreenOf(c) == BlueOf(c);
      }
    EXPECT_GT(painted, 10);
    // Nothing is painted behind the glyph.
    EXPECT_GT(CountColor(kWhite, cell), 10);
  }
}

TEST(GdiSurfaceText, GlyphExtentsAreWholePixelsAtEverySizeAndDensity) {
  // 2.69 pixels per unit across and 1.52 down, as at 1280 x 720.
  for (int dpi : {96, 120, 144}) {
    GdiSurface s(1280, 720, dpi);
    s.SetFontName(kSymbolFaceName);
    const double perX = 1280 / 475.0, perY = 720 / 475.0;
    for (float points : {14.0f, 18.0f, 28.0f, 14.0f / 3}) {
      s.SetFontSize(points);
      for (std::uint8_t glyph : {0xAA, 0xAB, 0xAE, 0xD1, 0x9A, 0xCB}) {
        SCOPED_TRACE(testing::Message() << points << " pt at " << dpi << ", glyph " << int{glyph});
        const double w = s.TextWidth(glyph) * perX, h = s.TextHeight(glyph) * perY;
        EXPECT_NEAR(w, std::nearbyint(w), 1e-3);
        EXPECT_NEAR(h, std::nearbyint(h), 1e-3);
        EXPECT_EQ(std::nearbyint(w), s.FontFor(glyph).advance);
        EXPECT_EQ(std::nearbyint(h), s.FontFor(glyph).height);
        // The line holds at least the em, the size in whole pixels.
        EXPECT_GE(std::nearbyint(h), FontPixelsPerEm(points, dpi));
      }
    }
  }
}

TEST_F(GdiSurfaceTest, GlyphsGrowWithTheDensity) {
  s.SetFontName(kSymbolFaceName);
  s.SetFontSize(12);
  const float w96 = s.TextWidth(0xAB), h96 = s.TextHeight(0xAB);
  s.SetDotsPerInch(192);
  // Twice the density should double the size; 2 pixels are allowed for rounding to whole pixels.
  EXPECT_NEAR(s.TextWidth(0xAB), 2 * w96, 2);
  EXPECT_NEAR(s.TextHeight(0xAB), 2 * h96, 2);
  EXPECT_GE(DotsPerInchOf(nullptr), 72);
}

TEST_F(GdiSurfaceTest, AGlyphNoFontHoldsStillMeasures) {
  s.SetFontName("No Such Face");
  s.SetFontSize(12);
  EXPECT_GT(s.TextWidth(0x41), 0);
  EXPECT_GT(s.TextHeight(0x41), 0);
  // Nothing is checked about the result: printing such a glyph only has to return.
  s.PrintText(0x41);
  // Known glyphs still come from a font that has them.
  EXPECT_NE(s.FontFor(0xAB).font, nullptr);
}

// Every kind draws on a full-HD surface at both divisors through the engine's reset.
TEST(GdiSurfaceFigures, EveryKindDraws) {
  GdiSurface s(1920, 1080);
  s.SetFontName(kSymbolFaceName);
  for (int kind = 1; kind <= 12; ++kind) {
    for (const std::int16_t divisor : {1, 3}) {
      // Joins both numbers in the failure message: kind 12 with divisor 3 shows as 123.
      SCOPED_TRACE(kind * 10 + divisor);
      s.SetBackColor(kWhite);
      s.TakeDirtyRect();
      // Seeded by the kind, so a figure gets the same random numbers on each run and with both
      // divisors.
      Mt64Random random(static_cast<std::uint64_t>(kind));
      CurveControls curve{};
      FigureServices services{random, curve};
      const FigureContext ctx = PathFigure(40, 60, 420, 300, Rgb(200, 90, 30));
      FigureContext c = ctx;
      ResetSurfaceForFigure(s, c.figureColor);
      // Kinds count from 1 and the table from 0.
      StandardFigures()[static_cast<std::size_t>(kind - 1)](s, c, divisor, services);
      const RECT dirty = s.TakeDirtyRect();
      EXPECT_LT(dirty.left, dirty.right);
      int changed = 0;
      // Looking at every third pixel each way means 640 * 360 reads instead of some two million,
      // and still finds enough of a figure.
      for (int y = 0; y < 1080; y += 3)
        for (int x = 0; x < 1920; x += 3) changed += s.PixelAt(x, y) != kWhite;
      EXPECT_GT(changed, 10);
    }
  }
}

}  // namespace
}  // namespace orvi
