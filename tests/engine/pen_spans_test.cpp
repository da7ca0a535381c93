// SPDX-License-Identifier: MIT
// The runs of pixels a wide pen covers: as wide as the pen, round at the ends,
// the area of the stroke whatever its direction, and never outside the image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <utility>

#include "engine/pen_spans.h"

namespace orvi {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels Covered(const std::vector<PixelSpan>& spans) {
  Pixels p;
  for (const PixelSpan& s : spans) {
    for (int x = s.x0; x < s.x1; ++x) p.insert({x, s.y});
  }
  return p;
}

// Each row's runs are apart and in the image; at most two to a row.
void ExpectWellFormed(const std::vector<PixelSpan>& spans, int w, int h) {
  std::map<int, int> perRow;
  for (const PixelSpan& s : spans) {
    EXPECT_GE(s.y, 0);
    EXPECT_LT(s.y, h);
    EXPECT_GE(s.x0, 0);
    EXPECT_LE(s.x1, w);
    EXPECT_LT(s.x0, s.x1);
    EXPECT_LE(++perRow[s.y], 2) << "row " << s.y;
  }
  EXPECT_EQ(Covered(spans).size(), [&] {
    std::size_t n = 0;
    for (const PixelSpan& s : spans) n += static_cast<std::size_t>(s.x1 - s.x0);
    return n;
  }()) << "runs overlap";
}

TEST(PenSpans, AStraightStrokeIsAsManyPixelsAcrossAsThePenIsWide) {
  for (int width = 2; width <= 9; ++width) {
    std::vector<PixelSpan> across, down;
    LineSpans(100, 200, 300, 200, width, 475, 475, across);
    LineSpans(200, 100, 200, 300, width, 475, 475, down);
    ExpectWellFormed(across, 475, 475);
    const Pixels a = Covered(across), d = Covered(down);
    int column = 0, row = 0;
    for (int y = 0; y < 475; ++y) column += a.count({200, y});
    for (int x = 0; x < 475; ++x) row += d.count({x, 200});
    EXPECT_EQ(column, width) << "pen " << width;
    EXPECT_EQ(row, width) << "pen " << width;
    // Round ends: past the end point the stroke narrows, and it ends half a pen on.
    int capColumn = 0;
    for (int y = 0; y < 475; ++y) capColumn += a.count({300 + (width - 1) / 2, y});
    if (width >= 5) {
      EXPECT_LT(capColumn, width) << "pen " << width;
    }
    EXPECT_GT(capColumn, 0) << "pen " << width;
    for (int y = 0; y < 475; ++y) EXPECT_FALSE(a.count({300 + width / 2 + 1, y}));
  }
}

// Pixel by pixel: within half the pen of the segment, sampled as the runs are, a
// hair below and right of the pixel's centre.
double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
  const double t =
      length2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

TEST(PenSpans, AStrokeCoversThePixelsWithinHalfThePenInEveryDirection) {
  for (double degrees : {0.0, 10.0, 30.0, 45.0, 60.0, 80.0, 90.0, 135.0, 200.0, 300.0}) {
    for (int width : {2, 3, 5, 9}) {
      const double a = degrees * std::numbers::pi / 180;
      const int x2 = 237 + static_cast<int>(std::lround(180 * std::cos(a)));
      const int y2 = 237 + static_cast<int>(std::lround(180 * std::sin(a)));
      std::vector<PixelSpan> spans;
      LineSpans(237, 237, x2, y2, width, 475, 475, spans);
      ExpectWellFormed(spans, 475, 475);
      const Pixels p = Covered(spans);
      int wrong = 0;
      // The box around the stroke and a margin; the runs stay inside it too.
      for (int y = std::min(237, y2) - 8; y <= std::max(237, y2) + 8; ++y) {
        for (int x = std::min(237, x2) - 8; x <= std::max(237, x2) + 8; ++x) {
          const double d = DistanceToSegment(x + 1.0 / 1024, y + 1.0 / 1024, 237, 237, x2, y2);
          // Pixels a rounding error from the edge may go either way.
          if (std::fabs(d - width / 2.0) < 1e-9) continue;
          wrong += (d < width / 2.0) != (p.count({x, y}) == 1);
        }
      }
      EXPECT_EQ(wrong, 0) << degrees << " degrees, pen " << width;
      for (const auto& [x, y] : p) {
        EXPECT_LE(DistanceToSegment(x, y, 237, 237, x2, y2), width / 2.0 + 1) << x << "," << y;
      }
    }
  }
}

TEST(PenSpans, ARingIsThePensWidthAroundTheCircle) {
  struct Case {
    int radius, width;
  } cases[] = {{10, 2}, {30, 3}, {60, 4}, {100, 7}, {5, 9}};
  for (const Case& c : cases) {
    std::vector<PixelSpan> spans;
    RingSpans(200, 200, c.radius, c.width, 475, 475, spans);
    ExpectWellFormed(spans, 475, 475);
    const Pixels p = Covered(spans);
    const double outer = c.radius + c.width / 2.0, inner = std::max(0.0, c.radius - c.width / 2.0);
    const double area = std::numbers::pi * (outer * outer - inner * inner);
    EXPECT_NEAR(static_cast<double>(p.size()), area, 0.08 * area + 4) << c.radius << "/" << c.width;
    // Across the ring on the centre row: the pen's width on each side.
    int lit = 0;
    for (int x = 200; x < 475; ++x) lit += p.count({x, 200});
    EXPECT_EQ(lit,
              c.radius < c.width / 2 ? static_cast<int>(outer) + 1 - 1 + (c.width % 2) : c.width)
        << c.radius << "/" << c.width;
    EXPECT_EQ(p.count({200, 200}), c.radius * 2 <= c.width ? 1u : 0u) << "the middle is open";
  }
}

TEST(PenSpans, ADiscHoldsThePixelsWithinItsRadius) {
  std::vector<PixelSpan> spans;
  DiscSpans(100, 100, 20, 475, 475, spans);
  ExpectWellFormed(spans, 475, 475);
  const Pixels p = Covered(spans);
  EXPECT_NEAR(static_cast<double>(p.size()), std::numbers::pi * 400, 30);
  EXPECT_TRUE(p.count({100, 100}));
  EXPECT_TRUE(p.count({119, 100}));
  EXPECT_FALSE(p.count({121, 100}));
  EXPECT_FALSE(p.count({115, 115}));  // 21.2 from the centre
}

TEST(PenSpans, NothingOutsideTheImageAndFarPointsCostOnlyTheImagesRows) {
  std::vector<PixelSpan> spans;
  LineSpans(-100000000, -100000000, 100000000, 100000000, 9, 320, 200, spans);
  ExpectWellFormed(spans, 320, 200);
  EXPECT_EQ(spans.size(), 200u);  // one run on every row it crosses
  spans.clear();
  LineSpans(-500, -500, -400, -300, 9, 320, 200, spans);
  RingSpans(1000, 1000, 100, 5, 320, 200, spans);
  DiscSpans(-50, 100, 20, 320, 200, spans);
  EXPECT_TRUE(spans.empty());
  RingSpans(160, 100, 100000000, 9, 320, 200, spans);
  ExpectWellFormed(spans, 320, 200);
  EXPECT_TRUE(spans.empty());  // the whole image inside the hole
}

// One-pixel pens (held pixel for pixel against Qt's painter in the toolkit's
// tests): a solid pen takes in both ends, a dashed one ends flat before the last
// pixel, and its dashes run from the first point whichever way the segment goes.
TEST(ThinPens, EndsAndDashesRunFromTheFirstPoint) {
  using Runs = std::vector<std::pair<int, int>>;
  const auto row = [](int ax, int bx, DrawStyle style) {
    std::vector<PixelSpan> out;
    ThinLineSpans(ax, 5, bx, 5, style == DrawStyle::Solid, ThinPenDashes(style), 100, 10, out);
    Runs runs;
    for (const PixelSpan& s : out) {
      EXPECT_EQ(s.y, 5);
      runs.push_back({s.x0, s.x1});
    }
    std::sort(runs.begin(), runs.end());
    return runs;
  };
  EXPECT_EQ(row(0, 9, DrawStyle::Solid), (Runs{{0, 10}}));
  EXPECT_EQ(row(9, 0, DrawStyle::Solid), (Runs{{0, 10}}));
  // 18 on, 6 off; pixel 47 is the flat end.
  EXPECT_EQ(row(0, 47, DrawStyle::Dash), (Runs{{0, 18}, {24, 42}}));
  EXPECT_EQ(row(47, 0, DrawStyle::Dash), (Runs{{5, 23}, {29, 47}}));
  EXPECT_EQ(row(0, 11, DrawStyle::Dot), (Runs{{0, 3}, {6, 9}}));
  // Off the image on both sides: only the image's pixels.
  EXPECT_EQ(row(-50, 150, DrawStyle::Solid), (Runs{{0, 100}}));
  EXPECT_EQ(row(7, 7, DrawStyle::Dash), (Runs{{7, 8}}));
}

TEST(ThinPens, ARingOfRadiusOneIsItsFourNeighboursAndItsInsideStaysWithinTheRing) {
  std::vector<PixelSpan> ring, inside;
  ThinRingSpans(5, 5, 1, 20, 20, ring, &inside);
  const Pixels diamond{{5, 4}, {4, 5}, {6, 5}, {5, 6}};
  EXPECT_EQ(Covered(ring), diamond);
  // Its inside is the centre, or reaches into the ring.
  for (const auto& p : Covered(inside)) {
    EXPECT_TRUE(diamond.count(p) || p == std::make_pair(5, 5)) << p.first << "," << p.second;
  }
  ring.clear();
  inside.clear();
  ThinRingSpans(10, 10, 6, 20, 20, ring, &inside);
  const Pixels edge = Covered(ring), in = Covered(inside);
  EXPECT_TRUE(edge.count({4, 10}) && edge.count({16, 10}) && edge.count({10, 4}) &&
              edge.count({10, 16}));
  // Each row's fill lies between the ring's pixels on that row, and reaches them.
  for (int y = 5; y <= 15; ++y) {
    int left = 20, right = -1, inLeft = 20, inRight = -1;
    for (int x = 0; x < 20; ++x) {
      if (edge.count({x, y})) left = std::min(left, x), right = std::max(right, x);
      if (in.count({x, y})) inLeft = std::min(inLeft, x), inRight = std::max(inRight, x);
    }
    EXPECT_GE(inLeft, left) << y;
    EXPECT_LE(inRight, right) << y;
    for (int x = left + 1; x < right; ++x)
      EXPECT_TRUE(in.count({x, y}) || edge.count({x, y})) << x << "," << y;
  }
}

}  // namespace
}  // namespace orvi
