// SPDX-License-Identifier: MIT
// Kinds 1 and 6: pen widths by draw and divisor, the dash draw, the ring's geometry.
#include <gtest/gtest.h>

#include <ostream>

#include "support/trace_support.h"

namespace orvi::testing {
namespace {

// r that makes floor(r * 6) == n.
double DrawFor(int n, int of) { return (n + 0.5) / of; }

// Shared by both width tables: n is floor(r * 6) for the first draw, and width is the pen width
// expected once the divisor is applied. The same n gives different widths for the two kinds.
struct PenCase {
  int n;
  int divisor;
  int width;
};

void PrintTo(const PenCase& c, std::ostream* os) {
  *os << "n " << c.n << " /" << c.divisor << " -> width " << c.width;
}

class StraightStrokeWidths : public ::testing::TestWithParam<PenCase> {};

TEST_P(StraightStrokeWidths, WidthFromDrawAndDashOnlyWhenThin) {
  const PenCase p = GetParam();
  // Two draws are always supplied: the first picks the width, and the second, (3 + 0.5) / 5 = 0.7,
  // leads to DrawStyle 3 if it is used.
  FigureCase c{1, 100, 200, 300, 250, 10, 20, 30, {DrawFor(p.n, 6), DrawFor(3, 5)}, p.divisor};
  TraceResult r = TraceFigure(c);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.front(), "DrawWidth " + std::to_string(p.width));
  const std::string color = std::to_string(10 + 256 * 20 + 65536 * 30);
  // The dash depends on the final width, not on n: n = 1 at divisor 3 also comes down to width 1
  // and takes the second draw. Wider pens must leave that draw unused.
  if (p.width == 1) {
    EXPECT_EQ(r.lines[1], "DrawStyle 3");
    EXPECT_EQ(EndField(r, "draws"), "2");
  } else {
    EXPECT_TRUE(LinesStartingWith(r, "DrawStyle").empty());
    EXPECT_EQ(EndField(r, "draws"), "1");
  }
  EXPECT_EQ(LinesStartingWith(r, "Line"),
            std::vector<std::string>{"Line 100 200 300 250 " + color});
  EXPECT_EQ(EndField(r, "currentX"), "300");
  EXPECT_EQ(EndField(r, "currentY"), "250");
}

// The rows fit nearest(n / divisor) + 1: n = 5 at divisor 3 gives nearest(1.67) + 1 = 3, and n = 1
// gives nearest(0.33) + 1 = 1.
INSTANTIATE_TEST_SUITE_P(Table, StraightStrokeWidths,
                         ::testing::Values(PenCase{0, 1, 1}, PenCase{1, 1, 2}, PenCase{2, 1, 3},
                                           PenCase{3, 1, 4}, PenCase{4, 1, 5}, PenCase{5, 1, 6},
                                           PenCase{0, 3, 1}, PenCase{1, 3, 1}, PenCase{2, 3, 2},
                                           PenCase{3, 3, 2}, PenCase{4, 3, 2}, PenCase{5, 3, 3}));

class OpenRingWidths : public ::testing::TestWithParam<PenCase> {};

TEST_P(OpenRingWidths, WidthFromDrawAndOneDraw) {
  const PenCase p = GetParam();
  TraceResult r = TraceFigure({6, 100, 200, 300, 200, 255, 0, 0, {DrawFor(p.n, 6)}, p.divisor});
  ASSERT_EQ(r.status, 0) << r.err;
  // Compares the whole trace, so an extra or reordered property write fails. The closing line is
  // copied from the result itself and therefore isn't checked here. The path from x 100 to 300
  // puts the centre at 200 with radius 100.
  EXPECT_EQ(r.lines,
            (std::vector<std::string>{"DrawWidth " + std::to_string(p.width), "FillStyle 1",
                                      "Circle 200 200 100 255", r.lines.back()}));
  EXPECT_EQ(EndField(r, "draws"), "1");
}

// These rows fit nearest((n + 2) / divisor): n = 2 at divisor 3 gives nearest(1.33) = 1, and n = 3
// gives nearest(1.67) = 2.
INSTANTIATE_TEST_SUITE_P(Table, OpenRingWidths,
                         ::testing::Values(PenCase{0, 1, 2}, PenCase{1, 1, 3}, PenCase{2, 1, 4},
                                           PenCase{3, 1, 5}, PenCase{4, 1, 6}, PenCase{5, 1, 7},
                                           PenCase{0, 3, 1}, PenCase{1, 3, 1}, PenCase{2, 3, 1},
                                           PenCase{3, 3, 2}, PenCase{4, 3, 2}, PenCase{5, 3, 2}));

TEST(OpenRing, CentreOnAHalfUnitAndRadiusHalfTheDistance) {
  // (0,0) to (5,12): distance 13, centre (2.5, 6).
  TraceResult r = TraceFigure({6, 0, 0, 5, 12, 1, 2, 3, {0.0}, 1});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(LinesStartingWith(r, "Circle"),
            std::vector<std::string>{"Circle 2.5 6 6.5 " + std::to_string(1 + 512 + 3 * 65536)});
  // The current position ends on the ring's centre, while the to-point keeps its own value.
  EXPECT_EQ(EndField(r, "currentX"), "2.5");
  EXPECT_EQ(EndField(r, "toX"), "5");
  EXPECT_TRUE(LinesStartingWith(r, "DrawStyle").empty());
}

}  // namespace
}  // namespace orvi::testing
