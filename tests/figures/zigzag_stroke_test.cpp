// SPDX-License-Identifier: MIT
// Kind 5: the zigzag's segments, the side of its first swing, where the walk stops
// past the to-point and where it leaves the pen; the pen width per surface.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "support/trace_support.h"

namespace orvi::testing {
namespace {

constexpr int kZigzagStroke = 5;
const std::string kColor = std::to_string(1 + 256 * 2 + 65536 * 3);

struct ZigzagCase {
  const char* name;
  int fromX, fromY, toX, toY;
  std::vector<std::string> segments;  // "x1 y1 x2 y2" of every Line, all of them
  std::string penX, penY;
};

void PrintTo(const ZigzagCase& c, std::ostream* os) { *os << c.name; }

class ZigzagStrokePath : public ::testing::TestWithParam<ZigzagCase> {};

TEST_P(ZigzagStrokePath, SegmentsAndPen) {
  const ZigzagCase& p = GetParam();
  for (int divisor : {1, 3}) {
    SCOPED_TRACE("divisor " + std::to_string(divisor));
    TraceResult r =
        TraceFigure({kZigzagStroke, p.fromX, p.fromY, p.toX, p.toY, 1, 2, 3, {}, divisor});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> expected = {divisor == 1 ? "DrawWidth 3" : "DrawWidth 1"};
    for (const std::string& s : p.segments) expected.push_back("Line " + s + " " + kColor);
    expected.push_back(r.lines.back());
    EXPECT_EQ(r.lines, expected);
    EXPECT_EQ(EndField(r, "toX"), p.penX);
    EXPECT_EQ(EndField(r, "toY"), p.penY);
    EXPECT_EQ(EndField(r, "draws"), "0");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ZigzagStrokePath,
    ::testing::Values(
        // Count 5: the second wave starts and stops after its first segment, at
        // x = 125, past the to-point.
        ZigzagCase{"TwentyUnits",
                   100,
                   200,
                   120,
                   200,
                   {"100 200 105 195", "105 195 110 200", "110 200 115 205", "115 205 120 200",
                    "120 200 125 195"},
                   "125",
                   "195"},
        // Count 6: x = 125 has not passed 125, so the second wave gets one more.
        ZigzagCase{"TwentyFiveUnits",
                   100,
                   200,
                   125,
                   200,
                   {"100 200 105 195", "105 195 110 200", "110 200 115 205", "115 205 120 200",
                    "120 200 125 195", "125 195 130 200"},
                   "130",
                   "200"},
        // Leftward the first swing goes to larger y.
        ZigzagCase{"Leftward",
                   120,
                   200,
                   100,
                   200,
                   {"120 200 115 205", "115 205 110 200", "110 200 105 195", "105 195 100 200",
                    "100 200 95 205"},
                   "95",
                   "205"},
        // Straight down the first swing goes to larger x; x never ends the walk.
        ZigzagCase{"Down",
                   100,
                   100,
                   100,
                   120,
                   {"100 100 105 105", "105 105 100 110", "100 110 95 115", "95 115 100 120",
                    "100 120 105 125"},
                   "105",
                   "125"},
        // Steps (3, 4): the walk lands exactly on x = 30 after ten steps, which has
        // not passed, and stops one segment later, 5 units off the path.
        ZigzagCase{"ExactLanding",
                   0,
                   0,
                   30,
                   40,
                   {"0 0 7 1", "7 1 6 8", "6 8 5 15", "5 15 12 16", "12 16 19 17", "19 17 18 24",
                    "18 24 17 31", "17 31 24 32", "24 32 31 33", "31 33 30 40", "30 40 29 47"},
                   "29",
                   "47"}),
    [](const ::testing::TestParamInfo<ZigzagCase>& info) { return std::string(info.param.name); });

// The longest path: single-precision steps of 3.5355339 carry the walk past 470
// after 133 of them; the last wave is cut after its first segment.
TEST(ZigzagStroke, LongestDiagonal) {
  TraceResult r = TraceFigure({kZigzagStroke, 0, 0, 470, 470, 1, 2, 3, {}, 1});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = LinesStartingWith(r, "Line");
  ASSERT_EQ(lines.size(), 133u);
  EXPECT_EQ(lines[131], "Line 459.61896 466.69 466.69 466.69 " + kColor);
  EXPECT_EQ(lines[132], "Line 466.69 466.69 473.76105 466.69 " + kColor);
  EXPECT_EQ(EndField(r, "currentX"), "473.76105");
  EXPECT_EQ(EndField(r, "toX"), "474");
  EXPECT_EQ(EndField(r, "toY"), "467");
}

}  // namespace
}  // namespace orvi::testing
