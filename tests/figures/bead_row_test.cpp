// SPDX-License-Identifier: MIT
// Kind 2: bead spacing, count and where the pen is left; the radius and ornament
// draws; inner discs and shading; how many draws a row takes.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "support/trace_support.h"

namespace orvi::testing {
namespace {

constexpr int kBeadRow = 2;

// A draw that gives bead radius R under the divisor.
double RadiusDraw(int R, int divisor) { return (R - 2) * divisor / 10.0 + 0.01; }
// A draw r with floor(r * 23) == a.
double OrnamentDraw(int a) { return (a + 0.5) / 23; }

std::string Rgb(int r, int g, int b) { return std::to_string(r + 256 * g + 65536 * b); }

std::string CircleLine(const std::string& x, const std::string& y, const std::string& radius,
                       const std::string& color) {
  return "Circle " + x + " " + y + " " + radius + " " + color;
}

struct RowCase {
  const char* name;
  int fromX, fromY, toX, toY;
  int radius;
  std::vector<std::pair<int, int>> beads;  // drawn centres
  int penX, penY;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class BeadRowPlacement : public ::testing::TestWithParam<RowCase> {};

// Plain rows: beads drawn at floored centres, pen at the rounded last centre.
TEST_P(BeadRowPlacement, BeadsAndPen) {
  const RowCase& p = GetParam();
  // 0.0 for the ornament draw keeps a large bead plain.
  TraceResult r = TraceFigure(
      {kBeadRow, p.fromX, p.fromY, p.toX, p.toY, 9, 8, 7, {RadiusDraw(p.radius, 1), 0.0}, 1});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> expected;
  for (auto [x, y] : p.beads) {
    expected.push_back(
        CircleLine(std::to_string(x), std::to_string(y), std::to_string(p.radius), Rgb(9, 8, 7)));
  }
  expected.push_back(r.lines.back());
  EXPECT_EQ(r.lines, expected);
  EXPECT_EQ(EndField(r, "toX"), std::to_string(p.penX));
  EXPECT_EQ(EndField(r, "toY"), std::to_string(p.penY));
  EXPECT_EQ(EndField(r, "draws"), p.radius > 6 ? "2" : "1");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BeadRowPlacement,
    ::testing::Values(
        // Step 7.5: the second centre 107.5 is drawn at 107, the pen left at 108.
        RowCase{"TwoBeadsPenRounded", 100, 200, 110, 200, 3, {{100, 200}, {107, 200}}, 108, 200},
        // Last centre 122.5: drawn at 122 and the pen rounds half to even, to 122.
        RowCase{"FourBeadsHalfToEven",
                100,
                200,
                125,
                200,
                3,
                {{100, 200}, {107, 200}, {115, 200}, {122, 200}},
                122,
                200},
        // The last bead overshoots the to-point and the canvas; nothing clamps it.
        RowCase{"EndsOutsideCanvas",
                400,
                200,
                470,
                200,
                11,
                {{400, 200}, {427, 200}, {455, 200}, {482, 200}},
                482,
                200},
        // Running leftward, floor goes down: 192.5 is drawn at 192.
        RowCase{"LeftwardFloorsDown",
                200,
                200,
                170,
                240,
                5,
                {{200, 200}, {192, 210}, {185, 220}, {177, 230}, {170, 240}},
                170,
                240},
        RowCase{"VerticalSharesX",
                100,
                100,
                100,
                150,
                2,
                {{100, 100},
                 {100, 105},
                 {100, 110},
                 {100, 115},
                 {100, 120},
                 {100, 125},
                 {100, 130},
                 {100, 135},
                 {100, 140},
                 {100, 145},
                 {100, 150}},
                100,
                150}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(BeadRow, LongestDiagonalWithSmallestBeadsHas134) {
  TraceResult r = TraceFigure({kBeadRow, 0, 0, 470, 470, 1, 2, 3, {RadiusDraw(2, 1)}, 1});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto circles = LinesStartingWith(r, "Circle");
  ASSERT_EQ(circles.size(), 134u);
  EXPECT_EQ(circles.front(), CircleLine("0", "0", "2", Rgb(1, 2, 3)));
  EXPECT_EQ(circles.back(), CircleLine("470", "470", "2", Rgb(1, 2, 3)));
  EXPECT_EQ(EndField(r, "toX"), "470");
}

struct RadiusCase {
  int divisor;
  double draw;
  const char* radius;
  int draws;  // with a plain ornament
};

void PrintTo(const RadiusCase& c, std::ostream* os) {
  *os << "draw " << c.draw << " /" << c.divisor << " -> radius " << c.radius;
}

class BeadRowRadius : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(BeadRowRadius, RadiusAndOrnamentDrawOnlyAboveThreshold) {
  const RadiusCase& p = GetParam();
  TraceResult r = TraceFigure({kBeadRow, 100, 100, 160, 100, 1, 0, 0, {p.draw, 0.0}, p.divisor});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines.front(), CircleLine("100", "100", p.radius, "1"));
  EXPECT_EQ(EndField(r, "draws"), std::to_string(p.draws));
  // The colour copy is made exactly when the ornament is drawn.
  EXPECT_EQ(EndField(r, "prevRed"), p.draws == 2 ? "1" : "0");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BeadRowRadius,
    ::testing::Values(RadiusCase{1, 0.0, "2", 1}, RadiusCase{1, 0.49, "6", 1},
                      RadiusCase{1, 0.5, "7", 2}, RadiusCase{1, 0.999, "11", 2},
                      RadiusCase{3, 0.0, "2", 1}, RadiusCase{3, 0.2999, "2", 1},
                      RadiusCase{3, 0.3, "3", 2}, RadiusCase{3, 0.6, "4", 2},
                      RadiusCase{3, 0.9, "5", 2}, RadiusCase{3, 0.999, "5", 2}));

// Every ornament value: which draw a second colour, and the surface writes each bead
// makes for its look.
TEST(BeadRow, EveryOrnamentValue) {
  for (int a = 0; a <= 22; ++a) {
    SCOPED_TRACE("a = " + std::to_string(a));
    const bool inner = a == 17;
    const bool shades = a % 5 == 1;
    TraceResult r = TraceFigure(
        {kBeadRow, 100, 100, 170, 100, 10, 20, 30, {0.99, OrnamentDraw(a), 0.5, 0.5, 0.5}, 1});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t beads = 4;  // step 27.5 over 70 units
    EXPECT_EQ(LinesStartingWith(r, "Circle").size(), inner ? 2 * beads : beads);
    EXPECT_EQ(LinesStartingWith(r, "FillColor").size(), inner ? 2 * beads : shades ? beads : 0);
    EXPECT_EQ(EndField(r, "draws"), inner || shades ? "5" : "2");
    EXPECT_EQ(EndField(r, "accentColor"), inner || shades ? Rgb(128, 128, 128) : "0");
    EXPECT_EQ(EndField(r, "figureRed"), inner || shades ? "128" : "10");
  }
}

TEST(BeadRow, InnerDiscInTheSecondColour) {
  // R = 7 full screen: inner radius 2.
  TraceResult r = TraceFigure(
      {kBeadRow, 100, 100, 117, 100, 10, 20, 30, {0.5, OrnamentDraw(17), 0.0, 0.5, 0.999}, 1});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string figure = Rgb(10, 20, 30);
  const std::string accent = Rgb(0, 128, 255);
  EXPECT_EQ(r.lines,
            (std::vector<std::string>{CircleLine("100", "100", "7", figure), "FillColor " + accent,
                                      CircleLine("100", "100", "2", accent), "FillColor " + figure,
                                      CircleLine("117", "100", "7", figure), "FillColor " + accent,
                                      CircleLine("117", "100", "2", accent), "FillColor " + figure,
                                      r.lines.back()}));
  EXPECT_EQ(EndField(r, "figureColor"), figure);
  EXPECT_EQ(EndField(r, "toX"), "118");  // 117.5 rounds to even
}

TEST(BeadRow, PreviewInnerDiscRadii) {
  const std::vector<std::pair<int, std::string>> cases = {
      {3, "1.3333334"}, {4, "2.3333333"}, {5, "3.3333333"}};
  for (const auto& [R, inner] : cases) {
    TraceResult r = TraceFigure({kBeadRow,
                                 100,
                                 100,
                                 160,
                                 100,
                                 1,
                                 0,
                                 0,
                                 {RadiusDraw(R, 3), OrnamentDraw(17), 0.1, 0.1, 0.1},
                                 3});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[2], CircleLine("100", "100", inner, Rgb(25, 25, 25))) << "R = " << R;
  }
}

// Bead k is drawn in ramp step k - 1; the step that would overshoot 255 or 0 is
// pulled back, and the colour after the last bead is left in the record.
TEST(BeadRow, ShadingRampWithRangeAdjustment) {
  // Four beads of radius 11; figure colour (200, 3, 0), second colour (255, 0, 128).
  TraceResult r = TraceFigure(
      {kBeadRow, 100, 100, 170, 100, 200, 3, 0, {0.99, OrnamentDraw(6), 0.999, 0.0, 0.5}, 1});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> shades = {Rgb(200, 3, 0), Rgb(213, 3, 32), Rgb(226, 3, 64),
                                           Rgb(239, 3, 96)};
  const std::vector<int> xs = {100, 127, 155, 182};
  std::vector<std::string> expected;
  for (std::size_t k = 0; k < xs.size(); ++k) {
    expected.push_back(CircleLine(std::to_string(xs[k]), "100", "11", shades[k]));
    expected.push_back("FillColor " + (k + 1 < shades.size() ? shades[k + 1] : Rgb(252, 3, 128)));
  }
  expected.push_back(r.lines.back());
  EXPECT_EQ(r.lines, expected);
  EXPECT_EQ(EndField(r, "stepRed"), "13");
  EXPECT_EQ(EndField(r, "stepGreen"), "0");  // -1 would end at -1
  EXPECT_EQ(EndField(r, "stepBlue"), "32");
  EXPECT_EQ(EndField(r, "prevRed"), "200");
  EXPECT_EQ(EndField(r, "figureColor"), Rgb(252, 3, 128));
  EXPECT_EQ(EndField(r, "accentColor"), Rgb(255, 0, 128));
}

}  // namespace
}  // namespace orvi::testing
