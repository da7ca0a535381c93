// SPDX-License-Identifier: MIT
// Kind 8: the variant and section draws, the 100 samples that single-precision t
// makes, the P2 rejection, the garland's sections and the fringe's ticks.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/trace_support.h"

namespace orvi::testing {
namespace {

// A draw that makes floor(r * of) == n.
double DrawFor(int n, int of) { return (n + 0.5) / of; }
// A draw that makes the grid coordinate 5 * floor(r * 95) == v.
double GridDraw(int v) { return DrawFor(v / 5, 95); }

constexpr double kPlain = 0.1, kGarland = 0.5, kFringe = 0.9;

// Variant, tick length, then P1 = (150, 400) and P2 = (300, 20) at once.
std::vector<double> Draws(double variant, int tickLength, std::vector<double> sections = {}) {
  std::vector<double> d{variant, DrawFor(tickLength - 7, 7)};
  d.insert(d.end(), sections.begin(), sections.end());
  for (int v : {150, 400, 300, 20}) d.push_back(GridDraw(v));
  return d;
}

float Number(const std::string& token) { return std::stof(token); }

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> t;
  for (std::string s; in >> s;) t.push_back(s);
  return t;
}

TEST(SweepCurve, PlainCurveIs101PiecesEndingOnTheToPoint) {
  TraceResult r = TraceFigure({8, 100, 200, 300, 250, 9, 9, 9, Draws(kPlain, 9), 1});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[0], "DrawWidth 3");
  EXPECT_EQ(r.lines[1], "CurrentX 100");
  EXPECT_EQ(r.lines[2], "CurrentY 200");
  const auto pieces = LinesStartingWith(r, "LineTo");
  ASSERT_EQ(pieces.size(), 101u);
  // The 100th sample is at t = 0.9999993, a hair before the end; then the to-point.
  const auto last = Tokens(pieces[99]);
  EXPECT_NEAR(Number(last[1]), 300, 1e-3);
  EXPECT_NE(pieces[99], "LineTo 300 250");
  EXPECT_EQ(pieces[100], "LineTo 300 250");
  EXPECT_EQ(r.lines.size(), 3u + 101u + 1u);
  EXPECT_EQ(EndField(r, "control"), "100,200,150,400,300,20,300,250");
  EXPECT_EQ(EndField(r, "draws"), "6");
  EXPECT_EQ(EndField(r, "currentX"), "300");
}

TEST(SweepCurve, ShortPathNeverBecomesAGarlandAndSkipsTheSectionDraw) {
  // distance sqrt(10^2 + 20^2) < 30; the garland draw turns into the plain curve,
  // so the fifth and sixth draws are P2's, not a section count.
  TraceResult r = TraceFigure({8, 100, 100, 110, 120, 1, 2, 3, Draws(kGarland, 7), 1});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(LinesStartingWith(r, "LineTo").size(), 101u);
  EXPECT_EQ(LinesStartingWith(r, "LineTo").back(), "LineTo 110 120");
  EXPECT_EQ(r.lines[0], "DrawWidth 3");
  EXPECT_EQ(EndField(r, "control"), "100,100,150,400,300,20,110,120");
  EXPECT_EQ(EndField(r, "draws"), "6");
}

TEST(SweepCurve, SecondInnerPointIsDrawnAgainWhileCloseOnBothAxes) {
  // P1 = (100, 100); P2 = (105, 95) is within 10 on both axes and is rejected,
  // P2 = (110, 100) is 10 away along x and is kept.
  TraceResult r = TraceFigure({8,
                               0,
                               0,
                               400,
                               300,
                               1,
                               2,
                               3,
                               {kPlain, 0.0, GridDraw(100), GridDraw(100), GridDraw(105),
                                GridDraw(95), GridDraw(110), GridDraw(100)},
                               1});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(EndField(r, "control"), "0,0,100,100,110,100,400,300");
  EXPECT_EQ(EndField(r, "draws"), "8");
}

struct GarlandCase {
  int fromX, fromY, toX, toY;
  double sectionDraw;
  int sections;
};

void PrintTo(const GarlandCase& g, std::ostream* os) {
  *os << g.fromX << ',' << g.fromY << " to " << g.toX << ',' << g.toY << " r=" << g.sectionDraw
      << " S=" << g.sections;
}

class GarlandSections : public ::testing::TestWithParam<GarlandCase> {};

TEST_P(GarlandSections, SectionCountPiecesAndEnd) {
  const GarlandCase g = GetParam();
  TraceResult r = TraceFigure(
      {8, g.fromX, g.fromY, g.toX, g.toY, 5, 6, 7, Draws(kGarland, 7, {g.sectionDraw}), 1});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[0], "DrawWidth 3");
  const auto pieces = LinesStartingWith(r, "LineTo");
  ASSERT_EQ(pieces.size(), 101u * g.sections);
  EXPECT_EQ(EndField(r, "draws"), "7");
  // Every section closes on its own end point, the first at 1/S of the path.
  const auto firstEnd = Tokens(pieces[100]);
  EXPECT_FLOAT_EQ(Number(firstEnd[1]), g.fromX + (g.toX - g.fromX) / float(g.sections));
  EXPECT_FLOAT_EQ(Number(firstEnd[2]), g.fromY + (g.toY - g.fromY) / float(g.sections));
  // The last section ends at the to-point up to single-precision rounding, and
  // the control points describe it.
  const auto lastEnd = Tokens(pieces.back());
  EXPECT_NEAR(Number(lastEnd[1]), g.toX, 1e-3);
  EXPECT_NEAR(Number(lastEnd[2]), g.toY, 1e-3);
  EXPECT_EQ(EndField(r, "currentX"), lastEnd[1]);
  const std::string control = EndField(r, "control");
  EXPECT_NE(control.find(",150,400,300,20,"), std::string::npos) << control;
  EXPECT_EQ(control.substr(control.rfind(',', control.rfind(',') - 1) + 1),
            lastEnd[1] + "," + lastEnd[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GarlandSections,
    ::testing::Values(
        // Below 120 the product is negative: one section for any non-zero draw...
        GarlandCase{100, 100, 130, 100, 0.5, 1}, GarlandCase{100, 100, 219, 100, 0.999, 1},
        GarlandCase{50, 60, 110, 160, 0.001, 1},
        // ...but floor(-0) = 0 for a zero draw.
        GarlandCase{100, 100, 130, 100, 0.0, 2},
        // Exactly 120 gives two.
        GarlandCase{100, 100, 220, 100, 0.999, 2},
        // Corner to corner, about 664.7: six sections from r = 0.88125 on.
        GarlandCase{0, 0, 470, 470, 0.88, 5}, GarlandCase{0, 0, 470, 470, 0.882, 6},
        GarlandCase{470, 470, 0, 0, 0.999, 6}, GarlandCase{0, 470, 470, 0, 0.3, 3}));

struct TickCase {
  int tickLength;
  int divisor;
  std::string printed;
};

void PrintTo(const TickCase& c, std::ostream* os) {
  *os << "L=" << c.printed << " divisor " << c.divisor;
}

class FringeTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(FringeTicks, HundredAndOneTicksNoneAtTheFromPoint) {
  const TickCase c = GetParam();
  TraceResult r =
      TraceFigure({8, 100, 200, 300, 250, 9, 9, 9, Draws(kFringe, c.tickLength), c.divisor});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[0], "DrawWidth 1");
  EXPECT_EQ(r.lines[1], "CurrentX 100");
  EXPECT_EQ(r.lines[2], "CurrentY 200");
  EXPECT_EQ(r.lines[3].rfind("CurrentX ", 0), 0u) << r.lines[3];
  const auto ticks = LinesStartingWith(r, "LineStep");
  ASSERT_EQ(ticks.size(), 101u);
  for (const auto& t : ticks) ASSERT_EQ(t, "LineStep 0 " + c.printed);
  EXPECT_TRUE(LinesStartingWith(r, "LineTo").empty());
  // The last tick hangs from the to-point, and the pen ends below it.
  const std::size_t n = r.lines.size();
  EXPECT_EQ(r.lines[n - 4], "CurrentX 300");
  EXPECT_EQ(r.lines[n - 3], "CurrentY 250");
  EXPECT_FLOAT_EQ(Number(EndField(r, "currentY")), 250 + Number(c.printed));
  EXPECT_EQ(EndField(r, "draws"), "6");
}

INSTANTIATE_TEST_SUITE_P(Table, FringeTicks,
                         ::testing::Values(TickCase{7, 1, "7"}, TickCase{13, 1, "13"},
                                           TickCase{7, 3, "2.3333333"},
                                           TickCase{13, 3, "4.3333335"}));

TEST(SweepCurve, PreviewPenIsOnePixel) {
  TraceResult r = TraceFigure({8, 100, 200, 300, 250, 9, 9, 9, Draws(kPlain, 9), 3});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[0], "DrawWidth 1");
}

class SweepCurveGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(SweepCurveGolden, TraceMatches) { ExpectMatchesGolden(GetParam(), ORVI_GOLDEN_DIR); }

INSTANTIATE_TEST_SUITE_P(
    Table, SweepCurveGolden,
    ::testing::Values(
        GoldenCase{"kind8_plain.trace",
                   {8, 40, 420, 415, 75, 200, 30, 90, {0.2, 0.4, 0.31, 0.07, 0.66, 0.93}, 1}},
        GoldenCase{"kind8_garland.trace",
                   {8, 10, 30, 460, 400, 1, 128, 255, {0.5, 0.6, 0.7, 0.25, 0.75, 0.9, 0.05}, 1}},
        // Six sections whose ends add up in single precision, short of the to-point.
        GoldenCase{"kind8_garland_six.trace",
                   {8, 13, 460, 455, 17, 1, 2, 3, {0.5, 0.5, 0.95, 0.25, 0.75, 0.9, 0.05}, 1}},
        GoldenCase{
            "kind8_fringe_preview.trace",
            {8, 300, 50, 120, 380, 0, 0, 0, {0.8, 0.99, 0.5, 0.5, 0.51, 0.49, 0.1, 0.2}, 3}}),
    GoldenName);

}  // namespace
}  // namespace orvi::testing
