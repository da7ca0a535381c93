// SPDX-License-Identifier: MIT
// Kind 7: the size and glyph draws, the steps along shallow, steep and vertical
// paths, where the glyphs stand and where the pen is left.
#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <sstream>

#include "support/trace_support.h"

namespace orvi::testing {
namespace {

// Runs figure kind 7 on scripted draws and reads its trace back to check font size, glyph code,
// glyph positions and the pen it leaves. The figure takes two draws: the first picks one of eight
// sizes, the second one of six glyph choices. Each table varies one of these aspects or the path,
// and the golden traces then compare whole runs. Value takes the number after the verb, so
// "CurrentX 94.4" gives 94.4.
float Value(const std::string& line) { return std::stof(line.substr(line.find(' ') + 1)); }

struct SizeCase {
  // The size is (14 + 2 * k) / divisor: k = 3 gives 20 at full screen, and k = 1 with divisor 3
  // gives 16 / 3.
  int k;  // floor(r * 8)
  int divisor;
  // Kept as text, so that the printed digits of the single-precision quotient are compared too.
  const char* fontSize;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << "k " << c.k << " /" << c.divisor << " -> size " << c.fontSize;
}

class GlyphTrailSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(GlyphTrailSizes, SizeFromFirstDrawDividedInSingle) {
  const SizeCase p = GetParam();
  // The half puts the draw in the middle of its eighth: k = 3 gives 0.4375, and times 8 that is
  // 3.5.
  TraceResult r = TraceFigure({7, 100, 100, 300, 100, 1, 2, 3, {(p.k + 0.5) / 8, 0.5}, p.divisor});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines.front(), std::string("FontSize ") + p.fontSize);
  // The size is set once and holds for all glyphs of the figure.
  EXPECT_EQ(LinesStartingWith(r, "FontSize").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, GlyphTrailSizes,
                         ::testing::Values(SizeCase{0, 1, "14"}, SizeCase{3, 1, "20"},
                                           SizeCase{7, 1, "28"}, SizeCase{0, 3, "4.6666665"},
                                           SizeCase{1, 3, "5.3333335"}, SizeCase{2, 3, "6"},
                                           SizeCase{4, 3, "7.3333335"}, SizeCase{6, 3, "8.666667"},
                                           SizeCase{7, 3, "9.333333"}));

struct GlyphCase {
  // 1 to 5 are the fixed codes 0xAA to 0xAE; 0 lets the path's direction decide.
  int choice;  // floor(r * 6)
  int fromX, fromY, toX, toY;
  int code;
};

void PrintTo(const GlyphCase& c, std::ostream* os) {
  *os << "choice " << c.choice << " from " << c.fromX << "," << c.fromY << " to " << c.toX << ","
      << c.toY << " -> code " << c.code;
}

class GlyphTrailGlyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphTrailGlyphs, FixedStarOrDirectionGlyphTheWholeFigure) {
  const GlyphCase p = GetParam();
  TraceResult r =
      TraceFigure({7, p.fromX, p.fromY, p.toX, p.toY, 9, 9, 9, {0.3, (p.choice + 0.5) / 6}, 1});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto prints = LinesStartingWith(r, "PrintText");
  // Without a glyph the loop below would pass without checking anything.
  ASSERT_FALSE(prints.empty());
  // The trace has codes in decimal: 0xAA in the table is "PrintText 170".
  for (const auto& line : prints) EXPECT_EQ(line, "PrintText " + std::to_string(p.code));
}

// Upward and downward vertical paths share 0xCB, while left and right have a glyph each.
INSTANTIATE_TEST_SUITE_P(
    Table, GlyphTrailGlyphs,
    ::testing::Values(
        // The fixed stars ignore the direction.
        GlyphCase{1, 300, 300, 100, 100, 0xAA}, GlyphCase{2, 300, 300, 100, 100, 0xAB},
        GlyphCase{3, 100, 100, 100, 300, 0xAC}, GlyphCase{4, 100, 100, 300, 100, 0xAD},
        GlyphCase{5, 100, 100, 300, 300, 0xAE},
        // Choice 0: one glyph per direction, y growing downward.
        GlyphCase{0, 300, 300, 100, 100, 0xD1}, GlyphCase{0, 300, 100, 100, 300, 0xCD},
        GlyphCase{0, 300, 200, 100, 200, 0x9A}, GlyphCase{0, 200, 300, 200, 100, 0xCB},
        GlyphCase{0, 200, 100, 200, 300, 0xCB}, GlyphCase{0, 100, 200, 300, 200, 0x9B},
        GlyphCase{0, 100, 300, 300, 100, 0xD0}, GlyphCase{0, 100, 100, 300, 300, 0xD4},
        // Off by the least step on one axis still counts as that direction.
        GlyphCase{0, 100, 200, 300, 199, 0xD0}, GlyphCase{0, 200, 100, 199, 300, 0xCD}));

// Font size 14 (W 11.2, H 21) unless the divisor is 3 (W 3.7333, H 7).
struct PathCase {
  const char* name;
  int fromX, fromY, toX, toY;
  int divisor;
  // In each row this is the path's extent along the stepping axis over the step, rounded to the
  // nearest whole number, plus one: 100 / 21 = 4.76 gives 6, 200 / 9.8 = 20.4 gives 21.
  std::size_t count;
  // Top left corners of the first two glyphs; their difference is the signed step. Going right or
  // down the first corner is half a glyph before the from-point; going left or up it starts from
  // that point less one step.
  float firstX, firstY, secondX, secondY;
  // Whole numbers, rounded half to even: VerticalUp ends at 84.5 and leaves 84, Right has y 189.5
  // and leaves 190.
  int penX, penY;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name << " /" << c.divisor; }

class GlyphTrailPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(GlyphTrailPaths, GlyphPositionsCountAndPen) {
  const PathCase p = GetParam();
  // Both draws at 0 give the smallest size, which the W and H above rely on, and the glyph chosen
  // by direction.
  TraceResult r = TraceFigure({7, p.fromX, p.fromY, p.toX, p.toY, 1, 2, 3, {0.0, 0.0}, p.divisor});
  ASSERT_EQ(r.status, 0) << r.err;
  // Fatal, as are the two size checks below, because xs[1] and ys[1] are read later.
  ASSERT_EQ(LinesStartingWith(r, "PrintText").size(), p.count);
  const auto xs = LinesStartingWith(r, "CurrentX");
  const auto ys = LinesStartingWith(r, "CurrentY");
  ASSERT_EQ(xs.size(), p.count);
  ASSERT_EQ(ys.size(), p.count);
  // Each glyph: CurrentX, CurrentY, then the glyph.
  EXPECT_EQ(r.lines[1].rfind("CurrentX", 0), 0u);
  EXPECT_EQ(r.lines[2].rfind("CurrentY", 0), 0u);
  EXPECT_EQ(r.lines[3].rfind("PrintText", 0), 0u);
  // The table holds rounded decimals, hence the tolerance; exact digits are left to the golden
  // traces.
  EXPECT_NEAR(Value(xs[0]), p.firstX, 1e-3);
  EXPECT_NEAR(Value(ys[0]), p.firstY, 1e-3);
  EXPECT_NEAR(Value(xs[1]), p.secondX, 1e-3);
  EXPECT_NEAR(Value(ys[1]), p.secondY, 1e-3);
  // The figure overwrites the to-point with the pen, which need not be the point asked for:
  // VerticalDown aims at y = 200, but its sixth glyph ends at 89.5 + 6 * 21 = 215.5, so 216 is
  // left.
  EXPECT_EQ(EndField(r, "toX"), std::to_string(p.penX));
  EXPECT_EQ(EndField(r, "toY"), std::to_string(p.penY));
  EXPECT_EQ(EndField(r, "draws"), "2");
}

INSTANTIATE_TEST_SUITE_P(
    Table, GlyphTrailPaths,
    ::testing::Values(
        // A column of touching glyphs centred on x = 100; the pen half a glyph left.
        PathCase{"VerticalDown", 100, 100, 100, 200, 1, 6, 94.4f, 89.5f, 94.4f, 110.5f, 94, 216},
        // Upward: first top edge one glyph above; pen at the last glyph's middle, 84.5.
        PathCase{"VerticalUp", 100, 200, 100, 100, 1, 6, 94.4f, 179, 94.4f, 158, 94, 84},
        PathCase{"Right", 100, 200, 300, 200, 1, 21, 94.4f, 189.5f, 104.2f, 189.5f, 300, 190},
        PathCase{"Left", 300, 200, 100, 200, 1, 21, 290.2f, 189.5f, 280.4f, 189.5f, 100, 190},
        // Slope exactly 2 is steep: 0.667 H along y, stepX = stepY / 2.
        PathCase{"SlopeTwo", 100, 100, 150, 200, 1, 8, 94.4f, 89.5f, 101.4035f, 103.507f, 150, 202},
        PathCase{"SlopeMinusTwoUp", 100, 300, 150, 200, 1, 8, 94.4f, 285.993f, 101.4035f, 271.986f,
                 150, 198},
        PathCase{"SlopeMinusTwoLeft", 150, 200, 100, 300, 1, 8, 142.9965f, 189.5f, 135.993f,
                 203.507f, 100, 302},
        // Slope 100/51, just below 2: 0.875 W along x.
        PathCase{"SlopeJustBelowTwo", 100, 100, 151, 200, 1, 6, 94.4f, 89.5f, 104.2f, 108.71569f,
                 153, 205},
        PathCase{"ShallowLeftUp", 300, 300, 100, 250, 1, 21, 290.2f, 297.55f, 280.4f, 295.1f, 100,
                 259},
        PathCase{"PreviewVertical", 100, 100, 100, 200, 3, 15, 98.13333f, 96.5f, 98.13333f, 103.5f,
                 98, 202}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphTrail, TwoDrawsAndNoMore) {
  // With one draw scripted the run ends in status 3 before any glyph is printed, so both draws are
  // taken ahead of the glyph loop.
  TraceResult one = TraceFigure({7, 100, 100, 300, 300, 1, 2, 3, {0.5}, 1});
  EXPECT_EQ(one.status, 3);
  EXPECT_TRUE(LinesStartingWith(one, "PrintText").empty());
  TraceResult two = TraceFigure({7, 100, 100, 300, 300, 1, 2, 3, {0.5, 0.5}, 1});
  ASSERT_EQ(two.status, 0) << two.err;
  EXPECT_EQ(EndField(two, "draws"), "2");
}

TEST(GlyphTrail, TouchesOnlyFontSizeCurrentPointAndPen) {
  TraceResult r = TraceFigure({7, 40, 60, 300, 420, 10, 20, 30, {0.9, 0.1}, 1});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const auto& line : r.lines) {
    // A line without a space is taken whole, since find then returns npos.
    const std::string verb = line.substr(0, line.find(' '));
    EXPECT_TRUE(verb == "FontSize" || verb == "CurrentX" || verb == "CurrentY" ||
                verb == "PrintText" || verb == "End")
        << line;
  }
  // The input colour 10, 20, 30 comes back unchanged, packed with red in the low byte.
  EXPECT_EQ(EndField(r, "figureColor"), std::to_string(10 + 256 * 20 + 65536 * 30));
  EXPECT_EQ(EndField(r, "accentColor"), "0");
}

class GlyphTrailGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GlyphTrailGolden, TraceMatchesToTheLastBit) {
  ExpectMatchesGolden(GetParam(), ORVI_GOLDEN_DIR);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GlyphTrailGolden,
    ::testing::Values(
        GoldenCase{"kind7_vertical_down.trace", {7, 100, 100, 100, 200, 255, 0, 0, {0.0, 0.0}, 1}},
        GoldenCase{"kind7_horizontal_left.trace",
                   {7, 300, 200, 100, 200, 0, 128, 0, {0.99, 0.05}, 1}},
        GoldenCase{"kind7_slope_two.trace", {7, 100, 100, 150, 200, 0, 0, 255, {0.4, 0.6}, 1}},
        GoldenCase{"kind7_preview_diagonal.trace",
                   {7, 470, 0, 0, 470, 12, 34, 56, {0.2, 0.01}, 3}}),
    GoldenName);

}  // namespace
}  // namespace orvi::testing
