// SPDX-License-Identifier: MIT
// Kind 9: the pen width draw, the arrowheads' shape and count along axis, diagonal
// and shallow paths, and where the pen is left.
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <fstream>
#include <sstream>

#include "support/trace_support.h"

namespace orvi::testing {
namespace {

// The four coordinates of a "Line x1 y1 x2 y2 color" line.
std::array<float, 4> Ends(const std::string& line) {
  // Skips the leading word and reads four numbers; the colour at the end is left unread.
  std::istringstream in(line.substr(line.find(' ') + 1));
  std::array<float, 4> v{};
  for (float& f : v) in >> f;
  return v;
}

// The expected width is (k + 3) / divisor, rounded. For divisor 3, k = 1 gives 4 / 3 and so 1,
// while k = 2 gives 5 / 3 and so 2.
struct WidthCase {
  int k;  // floor(r * 8)
  int divisor;
  int width;
};

void PrintTo(const WidthCase& c, std::ostream* os) {
  *os << "k " << c.k << " /" << c.divisor << " -> width " << c.width;
}

class ArrowheadTrailWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ArrowheadTrailWidths, WidthFromTheOnlyDraw) {
  const WidthCase p = GetParam();
  // The half keeps the draw in the middle of its eighth, so r * 8 floors to k despite rounding.
  TraceResult r = TraceFigure({9, 100, 200, 200, 200, 1, 2, 3, {(p.k + 0.5) / 8}, p.divisor});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines.front(), "DrawWidth " + std::to_string(p.width));
  // The pen width is set once, before the lines, and holds for the whole trail.
  EXPECT_EQ(LinesStartingWith(r, "DrawWidth").size(), 1u);
  EXPECT_EQ(EndField(r, "draws"), "1");
}

INSTANTIATE_TEST_SUITE_P(Table, ArrowheadTrailWidths,
                         ::testing::Values(WidthCase{0, 1, 3}, WidthCase{1, 1, 4},
                                           WidthCase{4, 1, 7}, WidthCase{7, 1, 10},
                                           WidthCase{0, 3, 1}, WidthCase{1, 3, 1},
                                           WidthCase{2, 3, 2}, WidthCase{3, 3, 2},
                                           WidthCase{4, 3, 2}, WidthCase{5, 3, 3},
                                           WidthCase{6, 3, 3}, WidthCase{7, 3, 3}));

// One path with the geometry expected when the draw is 0.0. The first arrowhead is given in full,
// the last by the centre of its base, and the pen position is where a connected figure would
// continue.
struct PathCase {
  const char* name;
  int fromX, fromY, toX, toY;
  int divisor;
  std::size_t count;
  float ax, ay, bx, by;  // first base, A to B
  float tipX, tipY;      // first apex
  float lastCx, lastCy;  // centre of the last base
  int penX, penY;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name << " /" << c.divisor; }

class ArrowheadTrailPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ArrowheadTrailPaths, ClosedTrianglesCountAndPen) {
  const PathCase p = GetParam();
  TraceResult r = TraceFigure({9, p.fromX, p.fromY, p.toX, p.toY, 7, 8, 9, {0.0}, p.divisor});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = LinesStartingWith(r, "Line");
  ASSERT_EQ(lines.size(), 3 * p.count);
  for (const auto& line : lines) {
    // The figure's own colour, red 7, green 8 and blue 9, packed with red in the lowest byte.
    EXPECT_EQ(line.substr(line.rfind(' ') + 1), std::to_string(7 + 256 * 8 + 65536 * 9));
  }
  // Base A-B, then B to the apex, then the apex back to A.
  for (std::size_t i = 0; i < lines.size(); i += 3) {
    // Shared corners are compared exactly, since a triangle closes only if both lines use the same
    // value. The computed positions further down get a tolerance of 1e-3.
    const auto base = Ends(lines[i]), side = Ends(lines[i + 1]), back = Ends(lines[i + 2]);
    EXPECT_EQ(side[0], base[2]);
    EXPECT_EQ(side[1], base[3]);
    EXPECT_EQ(back[0], side[2]);
    EXPECT_EQ(back[1], side[3]);
    EXPECT_EQ(back[2], base[0]);
    EXPECT_EQ(back[3], base[1]);
  }
  const auto first = Ends(lines[0]);
  EXPECT_NEAR(first[0], p.ax, 1e-3);
  EXPECT_NEAR(first[1], p.ay, 1e-3);
  EXPECT_NEAR(first[2], p.bx, 1e-3);
  EXPECT_NEAR(first[3], p.by, 1e-3);
  const auto apex = Ends(lines[1]);
  EXPECT_NEAR(apex[2], p.tipX, 1e-3);
  EXPECT_NEAR(apex[3], p.tipY, 1e-3);
  // Three lines make one arrowhead, so the third from the end is the base of the last one. The
  // midpoint of its ends is the centre.
  const auto last = Ends(lines[lines.size() - 3]);
  EXPECT_NEAR((last[0] + last[2]) / 2, p.lastCx, 1e-3);
  EXPECT_NEAR((last[1] + last[3]) / 2, p.lastCy, 1e-3);
  EXPECT_EQ(EndField(r, "toX"), std::to_string(p.penX));
  EXPECT_EQ(EndField(r, "toY"), std::to_string(p.penY));
}

// In these rows, a base lies one arrowhead length plus 7 units beyond the previous one on each
// axis that moves. Right steps by 10 + 7 = 17, and 100 / 17 rounds to 6 steps, hence 7 arrowheads
// with the last at 100 + 6 * 17 = 202. The pen ends 3 units past the last apex: 202 + 10 + 3 =
// 215. Divisor 3 shrinks the length to 3.33 but not the 7 or the 3, so PreviewRight steps by
// 10.33.
INSTANTIATE_TEST_SUITE_P(
    Table, ArrowheadTrailPaths,
    ::testing::Values(
        PathCase{"Right", 100, 200, 200, 200, 1, 7, 100, 210, 100, 190, 110, 200, 202, 200, 215,
                 200},
        PathCase{"Left", 300, 200, 100, 200, 1, 13, 300, 190, 300, 210, 290, 200, 96, 200, 83, 200},
        PathCase{"Up", 200, 300, 200, 100, 1, 13, 210, 300, 190, 300, 200, 290, 200, 96, 200, 83},
        PathCase{"Diagonal", 100, 100, 200, 200, 1, 8, 92.92893f, 107.07107f, 107.07107f, 92.92893f,
                 107.07107f, 107.07107f, 198.4975f, 198.4975f, 209, 209},
        // The y count runs out first: four arrowheads, an eighth of the way in x.
        PathCase{"ShallowStopsAfterFour", 0, 100, 400, 120, 1, 4, -0.499376f, 109.98752f, 0.499376f,
                 90.01248f, 9.98752f, 100.499376f, 50.96257f, 122.49813f, 64, 126},
        // Nothing keeps the pen on the canvas.
        PathCase{"PenOffCanvas", 400, 200, 470, 200, 1, 5, 400, 210, 400, 190, 410, 200, 468, 200,
                 481, 200},
        PathCase{"PreviewRight", 100, 200, 200, 200, 3, 11, 100, 203.33333f, 100, 196.66667f,
                 103.33333f, 200, 203.33333f, 200, 210, 200},
        PathCase{"PreviewShallow", 0, 100, 400, 120, 3, 4, -0.166459f, 103.32917f, 0.166459f,
                 96.67083f, 3.32917f, 100.166459f, 30.98751f, 121.49938f, 37, 125}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArrowheadTrail, OneDrawAndNoMore) {
  TraceResult none = TraceFigure({9, 0, 100, 400, 120, 1, 2, 3, {}, 1});
  // With no draws supplied the trace fails before any line appears, because the width is drawn
  // ahead of the arrowheads.
  EXPECT_EQ(none.status, 3);
  EXPECT_TRUE(LinesStartingWith(none, "Line").empty());
  TraceResult one = TraceFigure({9, 0, 100, 400, 120, 1, 2, 3, {0.99}, 1});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(EndField(one, "draws"), "1");
  // The colour passed in is still in the record at the end, as this kind draws no second colour.
  EXPECT_EQ(EndField(one, "figureColor"), std::to_string(1 + 256 * 2 + 65536 * 3));
}

// Whole traces are compared with stored ones, which catches changes too small for the tolerance
// used above.
class ArrowheadTrailGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ArrowheadTrailGolden, TraceMatchesToTheLastBit) {
  ExpectMatchesGolden(GetParam(), ORVI_GOLDEN_DIR);
}

INSTANTIATE_TEST_SUITE_P(Table, ArrowheadTrailGolden,
                         ::testing::Values(GoldenCase{"kind9_shallow_stops_after_four.trace",
                                                      {9, 0, 100, 400, 120, 255, 255, 0, {0.5}, 1}},
                                           GoldenCase{"kind9_diagonal.trace",
                                                      {9, 100, 100, 200, 200, 0, 0, 255, {0.9}, 1}},
                                           GoldenCase{
                                               "kind9_preview_steep_left.trace",
                                               {9, 335, 20, 290, 455, 200, 100, 50, {0.3}, 3}}),
                         GoldenName);

}  // namespace
}  // namespace orvi::testing
