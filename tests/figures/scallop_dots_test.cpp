// SPDX-License-Identifier: MIT
// Kind 4: dots every 5 units, swung toward smaller x and y in scallops of ten; the
// swing ignores the direction of travel; the pen is left on the last dot.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "support/trace_support.h"

namespace orvi::testing {
namespace {

constexpr int kScallopDots = 4;
const std::string kColor = std::to_string(1 + 256 * 2 + 65536 * 3);

struct DotCase {
  const char* name;
  int fromX, fromY, toX, toY;
  std::size_t count;
  std::vector<std::pair<int, int>> first;  // the first dots' centres
  int penX, penY;
};

void PrintTo(const DotCase& c, std::ostream* os) { *os << c.name; }

class ScallopDotsPath : public ::testing::TestWithParam<DotCase> {};

TEST_P(ScallopDotsPath, DotsAndPen) {
  const DotCase& p = GetParam();
  for (int divisor : {1, 3}) {  // neither the dots nor their size depend on the divisor
    SCOPED_TRACE("divisor " + std::to_string(divisor));
    TraceResult r =
        TraceFigure({kScallopDots, p.fromX, p.fromY, p.toX, p.toY, 1, 2, 3, {}, divisor});
    ASSERT_EQ(r.status, 0) << r.err;
    // Only dots: no random draw and no property write.
    ASSERT_EQ(r.lines.size(), p.count + 1);
    for (std::size_t i = 0; i < p.first.size(); ++i) {
      EXPECT_EQ(r.lines[i], "Circle " + std::to_string(p.first[i].first) + " " +
                                std::to_string(p.first[i].second) + " 2 " + kColor)
          << "dot " << i + 1;
    }
    EXPECT_EQ(EndField(r, "toX"), std::to_string(p.penX));
    EXPECT_EQ(EndField(r, "toY"), std::to_string(p.penY));
    EXPECT_EQ(EndField(r, "currentX"), std::to_string(p.penX));
    EXPECT_EQ(EndField(r, "currentY"), std::to_string(p.penY));
    EXPECT_EQ(EndField(r, "draws"), "0");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ScallopDotsPath,
    ::testing::Values(
        DotCase{"HorizontalElevenHeights",
                100,
                200,
                150,
                200,
                11,
                {{100, 200},
                 {105, 199},
                 {110, 196},
                 {115, 191},
                 {120, 184},
                 {125, 175},
                 {130, 184},
                 {135, 191},
                 {140, 196},
                 {145, 199},
                 {150, 200}},
                150,
                200},
        // Run backwards the dots still swing toward smaller y.
        DotCase{"HorizontalLeftward",
                150,
                200,
                100,
                200,
                11,
                {{150, 200}, {145, 199}, {140, 196}, {135, 191}, {130, 184}, {125, 175}},
                100,
                200},
        DotCase{"VerticalSwingsLeft",
                100,
                100,
                100,
                150,
                11,
                {{100, 100}, {99, 105}, {96, 110}, {91, 115}, {84, 120}, {75, 125}, {84, 130}},
                100,
                150},
        // Down and to the right at 45 degrees the swing points back along the path:
        // the first scallop folds back onto the from-point.
        DotCase{"DiagonalFoldsBack",
                100,
                100,
                150,
                150,
                15,
                {{100, 100},
                 {103, 103},
                 {104, 104},
                 {104, 104},
                 {103, 103},
                 {100, 100},
                 {110, 110},
                 {118, 118}},
                138,
                138},
        // Up and to the left it points ahead.
        DotCase{"DiagonalUpLeftRunsAhead",
                150,
                150,
                100,
                100,
                15,
                {{150, 150}, {146, 146}, {140, 140}, {133, 133}, {125, 125}, {115, 115}},
                89,
                89},
        // Up and to the right it is perpendicular.
        DotCase{"DiagonalUpRightPerpendicular",
                100,
                150,
                150,
                100,
                15,
                {{100, 150}, {103, 146}, {104, 140}, {104, 133}, {103, 125}, {100, 115}},
                138,
                89},
        DotCase{"ShortestPathThreeDots",
                100,
                100,
                110,
                100,
                3,
                {{100, 100}, {105, 99}, {110, 96}},
                110,
                96},
        DotCase{"LongestPath", 0, 0, 470, 470, 134, {{0, 0}, {3, 3}, {4, 4}}, 464, 464},
        // A peak on the last dot leaves the pen 25 units beyond the canvas edge.
        DotCase{"PenLeftAboveCanvas",
                100,
                0,
                125,
                0,
                6,
                {{100, 0}, {105, -1}, {110, -4}, {115, -9}, {120, -16}, {125, -25}},
                125,
                -25}),
    [](const ::testing::TestParamInfo<DotCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvi::testing
