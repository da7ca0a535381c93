// SPDX-License-Identifier: MIT
// Kind 12: 101 beads from single-precision t plus the end bead, the draw counts,
// the pendant strings and fringe threads by bead, and the gradient's end colours
// for every pair of components.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "figures/figure_table.h"
#include "support/trace_support.h"
#include "trace/scripted_random.h"

namespace orvi::testing {
namespace {

// Runs figure kind 12 on scripted random draws and checks what it draws, how many draws it takes
// and what state it leaves. BeadDraws lays the draws out in the order the figure takes them, Beads
// wraps them into a case, and Tokens and Circles turn trace lines back into numbers for the tables
// to compare. The gradient test does without the text trace and collects colours in memory through
// FillLog. DrawFor aims at the middle of an interval, so that floor(r * of) is n whatever the
// rounding: DrawFor(2, 4) is 0.625.
double DrawFor(int n, int of) { return (n + 0.5) / of; }
double GridDraw(int v) { return DrawFor(v / 5, 95); }

// Counted from 1, while the variant draw counts from 0; BeadDraws subtracts the one, so kPlain
// stands for floor(r * 4) == 3.
enum Variant { kPendant = 1, kFringe = 2, kGradient = 3, kPlain = 4 };

// Variant, the new colour for the gradient, P1 = (20, 400), rejected tries of P2
// on (25, 395), P2 = (450, 30).
std::vector<double> BeadDraws(int variant, int tries = 1, std::vector<int> rgb = {40, 50, 60}) {
  std::vector<double> d{DrawFor(variant - 1, 4)};
  if (variant == kGradient) {
    // Only the gradient takes these three, between the variant and P1; added for another variant
    // or elsewhere they would shift the draws that follow.
    for (int c : rgb) d.push_back(DrawFor(c, 256));
  }
  d.push_back(GridDraw(20));
  d.push_back(GridDraw(400));
  // tries includes the accepted pair, so 1 adds nothing here and 3 adds two rejected pairs. (25,
  // 395) is only 5 off P1 on each axis.
  for (int i = 1; i < tries; ++i) {
    d.push_back(GridDraw(25));
    d.push_back(GridDraw(395));
  }
  d.push_back(GridDraw(450));
  d.push_back(GridDraw(30));
  return d;
}

// Red sits in the low byte, then green, then blue. Has to agree with the 200, 30, 90 in Beads.
constexpr int kFigureColor = 200 + 256 * 30 + 65536 * 90;

FigureCase Beads(int variant, int divisor, int tries = 1) {
  return {12, 40, 420, 415, 75, 200, 30, 90, BeadDraws(variant, tries), divisor};
}

// Token 0 is the verb, so a line's numbers start at index 1.
std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> t;
  for (std::string s; in >> s;) t.push_back(s);
  return t;
}

struct Circle {
  float x, y, radius;
  long color;
};

std::vector<Circle> Circles(const TraceResult& r) {
  std::vector<Circle> out;
  for (const auto& line : LinesStartingWith(r, "Circle")) {
    const auto t = Tokens(line);
    // Read as singles, so that the tests can compare exactly with expected values rounded to
    // single.
    out.push_back({std::stof(t[1]), std::stof(t[2]), std::stof(t[3]), std::stol(t[4])});
  }
  return out;
}

struct CountCase {
  int variant;
  int divisor;
  int tries;
  // A pendant bead is a Circle line too and counts in circles.
  std::size_t circles, steps, fills;
  // Five for variant, P1 and P2, three more for the gradient and two per rejected try: the
  // gradient with three tries takes 5 + 3 + 4 = 12.
  int draws;
};

// GoogleTest finds this by argument type and uses it to show the parameter in failure messages, in
// place of raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
  *os << "variant " << c.variant << " divisor " << c.divisor << " tries " << c.tries;
}

class BeadedCurveCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(BeadedCurveCounts, BeadsDrawsAndEnds) {
  const CountCase c = GetParam();
  TraceResult r = TraceFigure(Beads(c.variant, c.divisor, c.tries));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[0], "DrawWidth 1");
  const auto circles = Circles(r);
  // Fatal on a mismatch, because front() and back() below need a bead to exist.
  ASSERT_EQ(circles.size(), c.circles);
  EXPECT_EQ(LinesStartingWith(r, "LineStep").size(), c.steps);
  EXPECT_EQ(LinesStartingWith(r, "FillColor").size(), c.fills);
  EXPECT_EQ(EndField(r, "draws"), std::to_string(c.draws));
  // From-point, P1, P2, to-point as x,y pairs. A rejected try must not remain in it.
  EXPECT_EQ(EndField(r, "control"), "40,420,20,400,450,30,415,75");
  // First bead on the from-point, end bead on the to-point, the 101st a hair before.
  EXPECT_EQ(circles.front().x, 40);
  EXPECT_EQ(circles.front().y, 420);
  EXPECT_EQ(circles.back().x, 415);
  EXPECT_EQ(circles.back().y, 75);
  // The End line comes last, so the line before it is the final drawing call. rfind with position
  // 0 tests only how the line begins.
  EXPECT_EQ(r.lines[r.lines.size() - 2].rfind("Circle 415 75 ", 0), 0u);
  EXPECT_EQ(EndField(r, "currentX"), "415");
  EXPECT_EQ(EndField(r, "currentY"), "75");
  // Every variant keeps the figure colour's components as the gradient's start.
  EXPECT_EQ(EndField(r, "prevRed") + "," + EndField(r, "prevGreen") + "," + EndField(r, "prevBlue"),
            "200,30,90");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BeadedCurveCounts,
    ::testing::Values(
        // 102 beads, and 80 + 51 + 20 pendants full screen, 41 in the previews.
        CountCase{kPendant, 1, 1, 253, 0, 0, 5}, CountCase{kPendant, 3, 2, 143, 0, 0, 7},
        CountCase{kFringe, 1, 1, 102, 101, 0, 5}, CountCase{kFringe, 3, 1, 102, 101, 0, 5},
        CountCase{kGradient, 1, 1, 102, 0, 102, 8}, CountCase{kGradient, 3, 3, 102, 0, 102, 12},
        CountCase{kPlain, 1, 4, 102, 0, 0, 11}, CountCase{kPlain, 3, 1, 102, 0, 0, 5}));

struct PendantCase {
  int divisor;
  // First and last bead (1-based) carrying a string of at least 1, 2, 3 beads; 0: none.
  int first[3], last[3];
};

void PrintTo(const PendantCase& c, std::ostream* os) { *os << "divisor " << c.divisor; }

class PendantStrings : public ::testing::TestWithParam<PendantCase> {};

TEST_P(PendantStrings, StringLengthByBead) {
  const PendantCase c = GetParam();
  const float d = static_cast<float>(c.divisor);
  TraceResult r = TraceFigure(Beads(kPendant, c.divisor));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto circles = Circles(r);
  // Divided in double and rounded to single once; with divisor 3 an earlier rounding could give a
  // neighbouring single and fail the exact comparisons.
  const float bead = static_cast<float>(1.6 / c.divisor);
  const float radii[3] = {static_cast<float>(1.0 / c.divisor), static_cast<float>(0.5 / c.divisor),
                          static_cast<float>(0.2 / c.divisor)};
  const double drops[3] = {8.0, 14.0, 18.0};
  std::vector<int> lengths;
  for (std::size_t i = 0; i < circles.size(); ++i) {
    const Circle& main = circles[i];
    ASSERT_EQ(main.radius, bead) << i;
    ASSERT_EQ(main.color, kFigureColor);
    int n = 0;
    // Only the radius tells a curve bead from a pendant bead: circles of another radius belong to
    // the curve bead before them. Advancing i here leaves the outer loop on the next curve bead.
    while (i + 1 < circles.size() && circles[i + 1].radius != bead) {
      ++i;
      // Also keeps n inside radii and drops.
      ASSERT_LT(n, 3);
      EXPECT_EQ(circles[i].x, main.x);
      // The sum is formed in double and rounded once. y grows downward, so adding the drop hangs
      // the bead below.
      EXPECT_EQ(circles[i].y, static_cast<float>(main.y + drops[n] / d));
      EXPECT_EQ(circles[i].radius, radii[n]);
      EXPECT_EQ(circles[i].color, kFigureColor);
      ++n;
    }
    lengths.push_back(n);
  }
  ASSERT_EQ(lengths.size(), 102u);
  for (int level = 0; level < 3; ++level) {
    for (int bead = 1; bead <= 102; ++bead) {
      // The ranges are nested. Full screen, bead 30 lies in 12..91 and 26..76 but not in 42..61,
      // so its string has two beads.
      const bool has = c.first[level] != 0 && bead >= c.first[level] && bead <= c.last[level];
      EXPECT_EQ(lengths[bead - 1] > level, has) << "bead " << bead << " level " << level + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PendantStrings,
                         ::testing::Values(PendantCase{1, {12, 26, 42}, {91, 76, 61}},
                                           PendantCase{3, {31, 0, 0}, {71, 0, 0}}));

class FringeThreads : public ::testing::TestWithParam<int> {};

TEST_P(FringeThreads, LengthZeroAtTheEndsAndJustUnderTenInTheMiddle) {
  const int divisor = GetParam();
  TraceResult r = TraceFigure(Beads(kFringe, divisor));
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<float> threads;
  for (const auto& line : LinesStartingWith(r, "LineStep")) {
    const auto t = Tokens(line);
    // No sideways movement: the thread hangs straight down and the second number is its length.
    ASSERT_EQ(t[1], "0");
    threads.push_back(std::stof(t[2]));
  }
  ASSERT_EQ(threads.size(), 101u);
  const float peak = 10.0f / static_cast<float>(divisor);
  EXPECT_EQ(threads[0], 0);
  EXPECT_LT(threads[50], peak);
  // Within one part in 100000 of the peak: from 9.9999 to just under 10 at full screen.
  EXPECT_GT(threads[50], peak * 0.99999f);
  EXPECT_GE(threads[100], 0);
  EXPECT_LT(threads[100], 1e-4f);
  // Strictly rising up to index 50 and strictly falling from 51 on; the pair 50 and 51, across the
  // peak, is not compared.
  for (std::size_t i = 1; i < threads.size(); ++i) {
    if (i <= 50) {
      EXPECT_GT(threads[i], threads[i - 1]) << i;
    }
    if (i > 51) {
      EXPECT_LT(threads[i], threads[i - 1]) << i;
    }
  }
  // Each thread hangs from its own bead; the end bead has none.
  const auto circles = Circles(r);
  for (const Circle& c : circles) EXPECT_EQ(c.radius, static_cast<float>(1.0 / divisor));
  EXPECT_EQ(r.lines[r.lines.size() - 2].rfind("Circle 415 75", 0), 0u);
  // The last thread comes directly before the end bead, and only the End line follows that bead.
  EXPECT_EQ(r.lines[r.lines.size() - 3].rfind("LineStep", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, FringeThreads, ::testing::Values(1, 3));

// Keeps the fill colour of every bead and nothing else, so that all pairs of
// components can be run through the figure quickly.
class FillLog final : public Surface {
 public:
  void Line(float, float, float, float, Color) override {}
  void LineBox(float, float, float, float, Color) override {}
  void LineTo(float, float) override {}
  void LineStep(float, float) override {}
  void Circle(float, float, float, Color color) override {
    // A fatal failure here leaves only this call, and the bead is not recorded; the caller finds
    // it through HasFatalFailure.
    ASSERT_EQ(color, FillColor());
    beads.push_back(color);
  }
  void PrintText(std::uint8_t) override {}
  float TextWidth(std::uint8_t) override { return 1; }
  float TextHeight(std::uint8_t) override { return 1; }
  void Cls() override {}
  std::vector<Color> beads;
};

// Three pairs per figure, one in each channel.
void CheckGradient(const int (&from)[3], const int (&to)[3]) {
  FigureContext ctx = PathFigure(40, 420, 415, 75, Rgb(from[0], from[1], from[2]));
  ScriptedRandom random(BeadDraws(kGradient, 1, {to[0], to[1], to[2]}));
  CurveControls curve{};
  // Holds the random source and the control points for the figure, so both are declared first and
  // outlive the call.
  FigureServices services{random, curve};
  FillLog surface;
  // Starts the fill at the from colour, so that a bead drawn before the figure sets a fill still
  // passes the check in FillLog::Circle.
  surface.SetFillColor(ctx.figureColor);
  // Kinds count from 1 and the table from 0: kind 12 is entry 11.
  StandardFigures()[11](surface, ctx, 1, services);

  const auto& beads = surface.beads;
  ASSERT_EQ(beads.size(), 102u);
  const Color first = Rgb(from[0], from[1], from[2]);
  const Color last = Rgb(to[0], to[1], to[2]);
  ASSERT_EQ(beads[0], first);
  // The 101st bead stands just before the to-point, yet must already have the exact target colour,
  // like the end bead after it.
  ASSERT_EQ(beads[100], last) << from[0] << "->" << to[0];
  ASSERT_EQ(beads[101], last);
  ASSERT_EQ(ctx.figureColor, last);
  ASSERT_EQ(ctx.accentColor, last);
  for (Color color : beads) {
    // Components share one number, so red going from 255 to 256 would carry into green, and a blue
    // overflow would pass 24 bits. The range check per channel below catches the carries within.
    ASSERT_LT(color, 1u << 24);
    const int v[3] = {RedOf(color), GreenOf(color), BlueOf(color)};
    for (int ch = 0; ch < 3; ++ch) {
      ASSERT_GE(v[ch], std::min(from[ch], to[ch])) << from[ch] << "->" << to[ch];
      ASSERT_LE(v[ch], std::max(from[ch], to[ch])) << from[ch] << "->" << to[ch];
    }
  }
}

TEST(BeadedCurveGradient, EndsExactAndInsideForEveryPairOfComponents) {
  // 65536 ordered pairs (from, to), three at a time.
  std::vector<std::pair<int, int>> pairs;
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) pairs.emplace_back(a, b);
  }
  while (pairs.size() % 3 != 0) pairs.push_back(pairs.back());
  // 65536 leaves a remainder of 1, so two copies of the last pair fill the final triple: 65538
  // pairs, 21846 figures. Without them pairs[i + 2] would run past the end.
  for (std::size_t i = 0; i < pairs.size(); i += 3) {
    const int from[3] = {pairs[i].first, pairs[i + 1].first, pairs[i + 2].first};
    const int to[3] = {pairs[i].second, pairs[i + 1].second, pairs[i + 2].second};
    CheckGradient(from, to);
    // ASSERT in CheckGradient returns only from that helper; without this check the loop would go
    // on after a failure.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

class BeadedCurveGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(BeadedCurveGolden, TraceMatches) { ExpectMatchesGolden(GetParam(), ORVI_GOLDEN_DIR); }

// The first draw picks the variant: 0.1, 0.3, 0.6 and 0.9 times 4 give 0 to 3. The fringe row has
// two draws more than its variant needs, because its first P2, (240, 230), lies as close to P1
// (235, 235) as the rejected tries in BeadDraws.
INSTANTIATE_TEST_SUITE_P(
    Table, BeadedCurveGolden,
    ::testing::Values(
        GoldenCase{"kind12_pendant.trace",
                   {12, 10, 30, 460, 400, 1, 128, 255, {0.1, 0.9, 0.05, 0.2, 0.7}, 1}},
        GoldenCase{"kind12_fringe_preview.trace",
                   {12, 300, 50, 120, 380, 0, 0, 0, {0.3, 0.5, 0.5, 0.51, 0.49, 0.1, 0.2}, 3}},
        GoldenCase{
            "kind12_gradient.trace",
            {12, 40, 420, 415, 75, 255, 0, 3, {0.6, 0.0, 0.999, 0.5, 0.33, 0.66, 0.8, 0.1}, 1}},
        GoldenCase{"kind12_plain_preview.trace",
                   {12, 200, 200, 205, 320, 9, 9, 9, {0.9, 0.25, 0.25, 0.75, 0.75}, 3}}),
    GoldenName);

}  // namespace
}  // namespace orvi::testing
