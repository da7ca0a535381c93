// SPDX-License-Identifier: MIT
// The image surface: pixels where the figures expect them.
#include <gtest/gtest.h>

#include <QColor>

#include "toolkit/image_surface.h"
#include "toolkit/symbol_font.h"

namespace orvi {
namespace {

constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kRed = Rgb(255, 0, 0);

// A 475 x 475 pixel surface, one pixel per unit, on a white background.
class ImageSurfaceTest : public ::testing::Test {
 protected:
  ImageSurfaceTest() : s_(QSize(475, 475)) {
    s_.SetBackColor(kWhite);
    s_.SetForeColor(kRed);
  }
  bool Red(int x, int y) const { return s_.image().pixelColor(x, y) == QColor(255, 0, 0); }
  bool White(int x, int y) const { return s_.image().pixelColor(x, y) == QColor(255, 255, 255); }
  int RedInColumn(int x) const {
    int n = 0;
    for (int y = 0; y < s_.image().height(); ++y) n += Red(x, y);
    return n;
  }
  int RedInRow(int y, int from, int to) const {
    int n = 0;
    for (int x = from; x < to; ++x) n += Red(x, y);
    return n;
  }
  ImageSurface s_;
};

TEST_F(ImageSurfaceTest, WideLineIsAsWideAsThePenAndHasRoundEnds) {
  for (int width : {1, 3, 5, 7}) {
    s_.Cls();
    s_.SetDrawWidth(static_cast<float>(width));
    s_.Line(100, 200, 300, 200, kRed);
    EXPECT_EQ(RedInColumn(200), width) << "pen " << width;
    // A square cap would start half a pen early, at full width.
    if (width >= 5) {
      EXPECT_LT(RedInColumn(100 - width / 2), width) << "pen " << width;
    }
    EXPECT_EQ(s_.CurrentX(), 300);
  }
}

TEST_F(ImageSurfaceTest, PenWidthRoundsHalfToEvenAndNeverBelowOne) {
  struct Case {
    float asked;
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
    s_.Cls();
    s_.SetDrawWidth(1);
    s_.SetDrawStyle(style);
    s_.Line(50, 100, 450, 100, kRed);
    const int lit = RedInRow(100, 50, 450);
    EXPECT_GT(lit, 100) << static_cast<int>(style);
    EXPECT_LT(lit, 390) << static_cast<int>(style);
  }
  s_.Cls();
  s_.SetDrawWidth(3);
  s_.SetDrawStyle(DrawStyle::Dash);
  s_.Line(50, 100, 450, 100, kRed);
  EXPECT_EQ(RedInRow(100, 50, 451), 401);
}

TEST_F(ImageSurfaceTest, FilledCircleIsFilledAndRoundTransparentOneIsNot) {
  s_.SetFillColor(Rgb(0, 0, 255));
  s_.Circle(200, 200, 50, kRed);
  EXPECT_EQ(s_.image().pixelColor(200, 200), QColor(0, 0, 255));
  EXPECT_TRUE(Red(250, 200) || Red(249, 200));
  EXPECT_TRUE(Red(200, 250) || Red(200, 249));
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
  EXPECT_TRUE(red(200, 238));
  EXPECT_FALSE(red(243, 200));
  EXPECT_FALSE(red(200, 243));
}

TEST_F(ImageSurfaceTest, BackColorErasesAndClsResetsTheCurrentPoint) {
  s_.SetDrawWidth(5);
  s_.Line(10, 10, 400, 400, kRed);
  s_.SetBackColor(Rgb(0, 128, 0));
  for (int y : {10, 200, 400}) EXPECT_EQ(s_.image().pixelColor(y, y), QColor(0, 128, 0));
  s_.Line(10, 10, 400, 400, kRed);
  s_.Cls();
  EXPECT_EQ(s_.image().pixelColor(200, 200), QColor(0, 128, 0));
  EXPECT_EQ(s_.CurrentX(), 0);
  EXPECT_EQ(s_.CurrentY(), 0);
}

TEST_F(ImageSurfaceTest, LineBoxFillsPerFillStyle) {
  s_.SetFillColor(Rgb(0, 0, 255));
  s_.LineBox(100, 100, 150, 140, kRed);
  EXPECT_TRUE(Red(100, 120));
  EXPECT_TRUE(Red(125, 140));
  EXPECT_EQ(s_.image().pixelColor(125, 120), QColor(0, 0, 255));
  s_.SetFillStyle(FillStyle::Transparent);
  s_.LineBox(300, 300, 250, 260, kRed);  // corners in any order
  EXPECT_TRUE(Red(250, 280));
  EXPECT_TRUE(White(275, 280));
  EXPECT_EQ(s_.CurrentX(), 250);
  EXPECT_EQ(s_.CurrentY(), 260);
}

TEST_F(ImageSurfaceTest, LineToAndLineStepDrawFromTheCurrentPointInForeColor) {
  s_.SetCurrentX(100);
  s_.SetCurrentY(100);
  s_.LineTo(200, 100);
  s_.LineStep(0, 50);
  EXPECT_TRUE(Red(150, 100));
  EXPECT_TRUE(Red(200, 125));
  EXPECT_EQ(s_.CurrentX(), 200);
  EXPECT_EQ(s_.CurrentY(), 150);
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
      if (White(x, y)) continue;
      const bool inBox = x >= 100 && x < 100 + w + 1 && y >= 100 && y < 100 + h + 1;
      (inBox ? lit : outside) += 1;
    }
  }
  EXPECT_GT(lit, 50);
  EXPECT_EQ(outside, 0);
}

TEST_F(ImageSurfaceTest, DirtyRectCoversWhatWasDrawnAndIsForgottenWhenTaken) {
  (void)s_.TakeDirtyRect();
  s_.SetDrawWidth(3);
  s_.Line(100, 50, 200, 60, kRed);
  const QRect r = s_.TakeDirtyRect();
  EXPECT_TRUE(r.contains(QPoint(100, 50)));
  EXPECT_TRUE(r.contains(QPoint(200, 61)));
  EXPECT_LT(r.width(), 120);
  EXPECT_LT(r.height(), 30);
  EXPECT_TRUE(s_.TakeDirtyRect().isNull());
}

TEST(SymbolFont, EveryFigureGlyphHasItsCharacter) {
  const std::uint8_t codes[] = {0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xD1,
                                0xCD, 0x9A, 0xCB, 0x9B, 0xD0, 0xD4};
  for (std::uint8_t c : codes) EXPECT_NE(SymbolCodeToUnicode(c), 0u) << int{c};
  EXPECT_EQ(SymbolCodeToUnicode(0xAB), U'\u2605');
  EXPECT_EQ(SymbolCodeToUnicode(0x9B), U'\U0001F65C');
}

}  // namespace
}  // namespace orvi
