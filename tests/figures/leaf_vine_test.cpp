// SPDX-License-Identifier: MIT
// Kind 11: 41 leaves from single-precision t, the draw count, the tips and dots
// for each side and style, coinciding curve points, accent dots, and the main
// curve's control points coming back after every leaf.
#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/trace_support.h"

namespace orvi::testing {
namespace {

double DrawFor(int n, int of) { return (n + 0.5) / of; }
double GridDraw(int v) { return DrawFor(v / 5, 95); }

constexpr int kFigureColor = 10 + 256 * 20 + 65536 * 30;

struct Points {
  int x1, y1, x2, y2;
};

// Style, accent colour, P1, P2 (after any rejected tries), then one dot draw per leaf.
std::vector<double> LeafDraws(int style, Points p, std::vector<double> rejected = {},
                              std::vector<double> dots = std::vector<double>(41, 0.5)) {
  std::vector<double> d{DrawFor(style - 1, 2), DrawFor(40, 256), DrawFor(50, 256),
                        DrawFor(60, 256),      GridDraw(p.x1),   GridDraw(p.y1)};
  d.insert(d.end(), rejected.begin(), rejected.end());
  d.push_back(GridDraw(p.x2));
  d.push_back(GridDraw(p.y2));
  d.insert(d.end(), dots.begin(), dots.end());
  return d;
}

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> t;
  for (std::string s; in >> s;) t.push_back(s);
  return t;
}

struct Leaf {
  float startX = 0, startY = 0;
  int pieces = 0;  // LineTo along the leaf curve, not counting the tip
  float tipX = 0, tipY = 0;
  float dotX = 0, dotY = 0, radius = 0;
  long color = 0;
};

// CurrentX, CurrentY, the leaf's pieces, the tip, the dot: one leaf after another.
std::vector<Leaf> Leaves(const TraceResult& r) {
  std::vector<Leaf> leaves;
  std::vector<std::string> pending;
  for (std::size_t i = 1; i + 1 < r.lines.size(); ++i) {
    const auto t = Tokens(r.lines[i]);
    if (t[0] == "CurrentX") {
      leaves.push_back({});
      leaves.back().startX = std::stof(t[1]);
    } else if (t[0] == "CurrentY") {
      leaves.back().startY = std::stof(t[1]);
    } else if (t[0] == "LineTo") {
      pending.push_back(r.lines[i]);
    } else if (t[0] == "Circle") {
      Leaf& l = leaves.back();
      const auto tip = Tokens(pending.back());
      l.pieces = static_cast<int>(pending.size()) - 1;
      l.tipX = std::stof(tip[1]);
      l.tipY = std::stof(tip[2]);
      l.dotX = std::stof(t[1]);
      l.dotY = std::stof(t[2]);
      l.radius = std::stof(t[3]);
      l.color = std::stol(t[4]);
      pending.clear();
    } else {
      ADD_FAILURE() << "unexpected line " << r.lines[i];
    }
  }
  return leaves;
}

TEST(LeafVine, FortyOneLeavesOfThirteenPiecesAndTheirDraws) {
  TraceResult r =
      TraceFigure({11, 40, 420, 415, 75, 10, 20, 30, LeafDraws(1, {20, 400, 450, 30}), 1});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[0], "DrawWidth 3");
  const auto leaves = Leaves(r);
  ASSERT_EQ(leaves.size(), 41u);
  for (const Leaf& l : leaves) {
    EXPECT_EQ(l.pieces, 13);
    EXPECT_EQ(l.radius, 0.6f);
    EXPECT_EQ(l.color, kFigureColor);
  }
  EXPECT_EQ(leaves.front().startX, 40);
  EXPECT_EQ(leaves.front().startY, 420);
  // The last leaf starts on the to-point and reaches past it.
  EXPECT_EQ(leaves.back().startX, 415);
  EXPECT_EQ(leaves.back().startY, 75);
  EXPECT_EQ(EndField(r, "draws"), "49");
  EXPECT_EQ(EndField(r, "control"), "40,420,20,400,450,30,415,75");
  EXPECT_EQ(EndField(r, "currentX") + "," + EndField(r, "currentY"),
            Tokens(LinesStartingWith(r, "Circle").back())[1] + "," +
                Tokens(LinesStartingWith(r, "Circle").back())[2]);
  // The second colour goes to accentColor alone.
  EXPECT_EQ(EndField(r, "accentColor"), std::to_string(40 + 256 * 50 + 65536 * 60));
  EXPECT_EQ(EndField(r, "figureRed") + EndField(r, "figureGreen") + EndField(r, "figureBlue"),
            "102030");
  EXPECT_EQ(EndField(r, "figureColor"), std::to_string(kFigureColor));
}

class LeafVineRejections : public ::testing::TestWithParam<int> {};

TEST_P(LeafVineRejections, FortySevenPlusTwoPerTryOfTheSecondPoint) {
  const int tries = GetParam();
  // P1 = (100, 100); every rejected try lands on (105, 95), within 10 on both axes.
  std::vector<double> rejected;
  for (int i = 1; i < tries; ++i) {
    rejected.push_back(GridDraw(105));
    rejected.push_back(GridDraw(95));
  }
  TraceResult r = TraceFigure(
      {11, 0, 0, 400, 300, 10, 20, 30, LeafDraws(2, {100, 100, 110, 100}, rejected), 1});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(EndField(r, "draws"), std::to_string(47 + 2 * tries));
  EXPECT_EQ(EndField(r, "control"), "0,0,100,100,110,100,400,300");
  EXPECT_EQ(Leaves(r).size(), 41u);
}

INSTANTIATE_TEST_SUITE_P(Table, LeafVineRejections, ::testing::Values(1, 2, 3, 6));

struct SideCase {
  int style;
  int divisor;
};

void PrintTo(const SideCase& c, std::ostream* os) {
  *os << "style " << c.style << " divisor " << c.divisor;
}

class LeafVineStepRight : public ::testing::TestWithParam<SideCase> {};

// A straight curve to the right: every step has dx > 0 and dy = 0, so the leaves
// curl up (s = +1) and down (s = -1) in turn.
TEST_P(LeafVineStepRight, TipsAndDotsOnAlternateSides) {
  const SideCase c = GetParam();
  TraceResult r = TraceFigure(
      {11, 100, 200, 300, 200, 10, 20, 30, LeafDraws(c.style, {150, 200, 250, 200}), c.divisor});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[0], c.divisor == 1 ? "DrawWidth 3" : "DrawWidth 1");
  const auto leaves = Leaves(r);
  ASSERT_EQ(leaves.size(), 41u);
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    const Leaf& l = leaves[i];
    const int s = i % 2 == 0 ? 1 : -1;
    ASSERT_EQ(l.startY, 200);
    EXPECT_EQ(l.radius, c.divisor == 1 ? 0.6f : 0.2f);
    // The tip stands over the next curve point, where the next leaf starts.
    if (i + 1 < leaves.size()) {
      EXPECT_EQ(l.tipX, leaves[i + 1].startX) << i;
    }
    const float dx = l.tipX - l.startX;
    ASSERT_GT(dx, 0) << i;
    const float reach = c.style == 1 ? 5 : dx;
    EXPECT_EQ(l.tipY, 200 - s * reach) << i;
    EXPECT_EQ(l.dotX, l.tipX) << i;
    EXPECT_EQ(l.dotY, 200 - s * (reach + 2)) << i;
  }
  if (c.style == 1) {
    EXPECT_EQ(leaves[0].dotY, 193);
    EXPECT_EQ(leaves[1].dotY, 207);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LeafVineStepRight,
                         ::testing::Values(SideCase{1, 1}, SideCase{2, 1}, SideCase{1, 3},
                                           SideCase{2, 3}));

class LeafVineStill : public ::testing::TestWithParam<int> {};

// From (100, 200) to (110, 200) with P1 on the from-point and P2 on the to-point:
// near both ends the rounded curve does not move for several leaves.
TEST_P(LeafVineStill, CoincidingPointsPutTipAndDotOnTheCurvePoint) {
  TraceResult r = TraceFigure(
      {11, 100, 200, 110, 200, 10, 20, 30, LeafDraws(GetParam(), {100, 200, 110, 200}), 1});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto leaves = Leaves(r);
  ASSERT_EQ(leaves.size(), 41u);
  int still = 0;
  for (std::size_t i = 0; i + 1 < leaves.size(); ++i) {
    const Leaf& l = leaves[i];
    if (leaves[i + 1].startX != l.startX) continue;
    ++still;
    EXPECT_EQ(l.tipX, l.startX) << i;
    EXPECT_EQ(l.tipY, 200) << i;
    EXPECT_EQ(l.dotX, l.tipX) << i;
    EXPECT_EQ(l.dotY, l.tipY) << i;
  }
  EXPECT_GE(still, 4);
}

INSTANTIATE_TEST_SUITE_P(Table, LeafVineStill, ::testing::Values(1, 2));

TEST(LeafVine, DotIsInTheSecondColourOnlyForDraws23And57) {
  std::vector<double> dots(41, DrawFor(22, 141));
  dots[3] = DrawFor(23, 141);
  dots[40] = DrawFor(57, 141);
  dots[7] = DrawFor(58, 141);
  TraceResult r = TraceFigure(
      {11, 40, 420, 415, 75, 10, 20, 30, LeafDraws(1, {20, 400, 450, 30}, {}, dots), 1});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto leaves = Leaves(r);
  ASSERT_EQ(leaves.size(), 41u);
  const long accent = 40 + 256 * 50 + 65536 * 60;
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    EXPECT_EQ(leaves[i].color, (i == 3 || i == 40) ? accent : kFigureColor) << i;
  }
}

class LeafVineGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(LeafVineGolden, TraceMatches) { ExpectMatchesGolden(GetParam(), ORVI_GOLDEN_DIR); }

std::vector<double> GoldenDraws(double style, std::vector<double> points) {
  std::vector<double> d{style, 0.3, 0.6, 0.9};
  d.insert(d.end(), points.begin(), points.end());
  for (int i = 0; i < 41; ++i) d.push_back((i * 0.37 - static_cast<int>(i * 0.37)));
  d[4 + points.size() + 5] = DrawFor(23, 141);
  return d;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LeafVineGolden,
    ::testing::Values(GoldenCase{"kind11_style1.trace",
                                 {11, 40, 420, 415, 75, 200, 30, 90,
                                  GoldenDraws(0.2, {0.1, 0.05, 0.9, 0.8}), 1}},
                      GoldenCase{"kind11_style2_preview.trace",
                                 {11, 300, 50, 120, 380, 0, 128, 0,
                                  GoldenDraws(0.7, {0.5, 0.5, 0.51, 0.49, 0.2, 0.95}), 3}}),
    GoldenName);

}  // namespace
}  // namespace orvi::testing
