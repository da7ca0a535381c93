// SPDX-License-Identifier: MIT
// The curve evaluation: factorials, the Bernstein weights with 0^0 = 1 at the
// curve's ends, and the single-precision sum over the control points.
#include "figures/bezier.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvi {
namespace {

TEST(Factorial, ProductAndOneForSmallArguments) {
  struct Case {
    std::int16_t n;
    std::int32_t value;
  };
  for (const Case c : {Case{-3, 1}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 6}, Case{5, 120},
                       Case{12, 479001600}}) {
    EXPECT_EQ(Factorial(c.n), c.value) << "n = " << c.n;
  }
}

TEST(Bernstein, CubicWeightsAtTheEndsAndTheMiddle) {
  // 0^0 = 1 makes the first weight 1 at t = 0 and the last 1 at t = 1.
  EXPECT_EQ(Bernstein(0, 3, 0.0f), 1.0f);
  EXPECT_EQ(Bernstein(1, 3, 0.0f), 0.0f);
  EXPECT_EQ(Bernstein(3, 3, 0.0f), 0.0f);
  EXPECT_EQ(Bernstein(3, 3, 1.0f), 1.0f);
  EXPECT_EQ(Bernstein(0, 3, 1.0f), 0.0f);
  // 1, 3, 3, 1 over 8.
  EXPECT_EQ(Bernstein(0, 3, 0.5f), 0.125f);
  EXPECT_EQ(Bernstein(1, 3, 0.5f), 0.375f);
  EXPECT_EQ(Bernstein(2, 3, 0.5f), 0.375f);
  EXPECT_EQ(Bernstein(3, 3, 0.5f), 0.125f);
}

TEST(Bernstein, RoundedToSingleOnceAtTheEnd) {
  // At t = 0.07 rounding each product to single on the way gives a neighbouring
  // single for both inner weights; only 1 - t itself is a single.
  const float t = 0.07f;
  const float rest = 1 - t;
  const double inner1 = 3.0 * t * rest * rest;
  const double inner2 = 3.0 * t * t * rest;
  ASSERT_NE(static_cast<float>(inner1), 3 * t * rest * rest);
  ASSERT_NE(static_cast<float>(inner2), 3 * t * t * rest);
  EXPECT_EQ(Bernstein(1, 3, t), static_cast<float>(inner1));
  EXPECT_EQ(Bernstein(2, 3, t), static_cast<float>(inner2));
}

struct CurveCase {
  CurveControls curve;
  float t;
  float x, y;
};

void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << "t=" << c.t << " x=" << c.x << " y=" << c.y;
}

class BezierPoints : public ::testing::TestWithParam<CurveCase> {};

TEST_P(BezierPoints, XOverControlXAndYOverControlY) {
  const CurveCase c = GetParam();
  EXPECT_EQ(BezierX(c.curve, c.t), c.x);
  EXPECT_EQ(BezierY(c.curve, c.t), c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BezierPoints,
    ::testing::Values(
        // Evenly spaced control points: the curve is the straight line, 150 at the middle.
        CurveCase{{{0, 100, 200, 300}, {7, 7, 7, 7}}, 0.5f, 150, 7},
        // The ends are the first and the last control point.
        CurveCase{{{12, 400, 30, 250}, {470, 0, 90, 5}}, 0.0f, 12, 470},
        CurveCase{{{12, 400, 30, 250}, {470, 0, 90, 5}}, 1.0f, 250, 5},
        // (8 + 3 * 100 + 3 * 0 + 16) / 8 and (0 + 0 + 3 * 80 + 8) / 8.
        CurveCase{{{8, 100, 0, 16}, {0, 0, 80, 8}}, 0.5f, 40.5f, 31}));

}  // namespace
}  // namespace orvi
