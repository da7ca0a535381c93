// SPDX-License-Identifier: MIT
// Kind 10: the strokes' fixed offset by direction, the counts (halves to even, short
// paths), the pen at the last centre, and the many-coloured variant's draws.
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <fstream>
#include <sstream>

#include "support/trace_support.h"

namespace orvi::testing {
namespace {

// Runs figure kind 10 with scripted random draws and checks the text trace that comes back.
// TraceFigure takes the path, colour, draws and divisor; LinesStartingWith picks out the strokes,
// Ends and ColorOf split a stroke line into four coordinates and a colour, and EndField reads the
// state left after the figure. Draws are consumed in order, so a test steers a branch by what it
// puts first in the list. Status 0 means the figure finished, and the tests that supply too few
// draws expect status 3.
std::array<float, 4> Ends(const std::string& line) {
  std::istringstream in(line.substr(line.find(' ') + 1));
  std::array<float, 4> v{};
  for (float& f : v) in >> f;
  return v;
}

// Takes the text after the last space, because the colour is the final field of a stroke line. It
// stays a string so that it compares exactly with std::to_string of a packed colour.
std::string ColorOf(const std::string& line) { return line.substr(line.rfind(' ') + 1); }

// r that makes floor(r * of) == n.
double DrawFor(int n, int of) { return (n + 0.5) / of; }

// One path with its expected strokes. The ends and centres are floats compared within 1e-3, while
// penX and penY are whole numbers: a last centre of 466.69049 leaves the pen at 467.
struct PathCase {
  const char* name;
  int fromX, fromY, toX, toY;
  int divisor;
  std::size_t count;
  float x1, y1, x2, y2;  // first stroke
  float lastCx, lastCy;  // centre of the last stroke
  int penX, penY;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of PathCase.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name << " /" << c.divisor; }

class HatchRowPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(HatchRowPaths, StrokeOffsetCountAndPen) {
  const PathCase p = GetParam();
  // The single draw 0.0 gives floor(0 * 23) = 0, which is not 15, so these rows stay in one colour
  // and need no further draws.
  TraceResult r = TraceFigure({10, p.fromX, p.fromY, p.toX, p.toY, 4, 5, 6, {0.0}, p.divisor});
  ASSERT_EQ(r.status, 0) << r.err;
  // The pen width is the first thing traced, ahead of the strokes: 2 at divisor 1, otherwise 1.
  EXPECT_EQ(r.lines.front(), p.divisor == 1 ? "DrawWidth 2" : "DrawWidth 1");
  const auto lines = LinesStartingWith(r, "Line");
  // This has to be an ASSERT: front() and back() below are undefined on an empty vector.
  ASSERT_EQ(lines.size(), p.count);
  const auto first = Ends(lines.front());
  EXPECT_NEAR(first[0], p.x1, 1e-3);
  EXPECT_NEAR(first[1], p.y1, 1e-3);
  EXPECT_NEAR(first[2], p.x2, 1e-3);
  EXPECT_NEAR(first[3], p.y2, 1e-3);
  const auto last = Ends(lines.back());
  // The two ends lie at equal and opposite offsets from the centre, so their mean gives the centre
  // back whatever the slant or length.
  EXPECT_NEAR((last[0] + last[2]) / 2, p.lastCx, 1e-3);
  EXPECT_NEAR((last[1] + last[3]) / 2, p.lastCy, 1e-3);
  // Red sits in the low byte, then green, then blue: 4 + 1280 + 393216 = 394500.
  for (const auto& line : lines) EXPECT_EQ(ColorOf(line), std::to_string(4 + 256 * 5 + 65536 * 6));
  EXPECT_EQ(EndField(r, "toX"), std::to_string(p.penX));
  EXPECT_EQ(EndField(r, "toY"), std::to_string(p.penY));
  EXPECT_EQ(EndField(r, "draws"), "1");
}

// The rows fit one rule. For paths of 20 or longer the step (sx, sy) is 20 units along the path,
// and the first end is the centre plus (22.36068 / divisor - sx, -sy). Right has sx = 20, giving
// 2.36068; Left has sx = -20, giving 42.36068. The divisor scales only the fixed part, so
// PreviewRight gets 7.45356 - 20 = -12.54644. The count is nearest(distance / 20 + 1), so 200
// gives 11.
INSTANTIATE_TEST_SUITE_P(
    Table, HatchRowPaths,
    ::testing::Values(
        // Running right: short dashes; left: long bars that overlap.
        PathCase{"Right", 100, 200, 300, 200, 1, 11, 102.36068f, 200, 97.63932f, 200, 300, 200, 300,
                 200},
        PathCase{"Left", 300, 200, 100, 200, 1, 11, 342.36068f, 200, 257.63932f, 200, 100, 200, 100,
                 200},
        // Vertical: slanted strokes, mirrored between down and up.
        PathCase{"Down", 200, 100, 200, 300, 1, 11, 222.36068f, 80, 177.63932f, 120, 200, 300, 200,
                 300},
        PathCase{"Up", 200, 300, 200, 100, 1, 11, 222.36068f, 320, 177.63932f, 280, 200, 100, 200,
                 100},
        PathCase{"Longest", 0, 0, 470, 470, 1, 34, 8.218544f, -14.142136f, -8.218544f, 14.142136f,
                 466.69049f, 466.69049f, 467, 467},
        // nearest(4.5) = 4 stops short of the to-point; nearest(5.5) = 6 overshoots it.
        PathCase{"HalfToEvenFour", 400, 200, 470, 200, 1, 4, 402.36068f, 200, 397.63932f, 200, 460,
                 200, 460, 200},
        PathCase{"HalfToEvenSix", 380, 200, 470, 200, 1, 6, 382.36068f, 200, 377.63932f, 200, 480,
                 200, 480, 200},
        // Shorter than 20: steps of 5, and 1 on a still axis, which caps the row at one.
        PathCase{"ShortOneAxis", 100, 100, 110, 100, 1, 1, 117.36068f, 99, 82.63932f, 101, 100, 100,
                 100, 100},
        PathCase{"ShortVertical", 100, 100, 100, 115, 1, 1, 121.36068f, 95, 78.63932f, 105, 100,
                 100, 100, 100},
        PathCase{"ShortBothAxes", 100, 100, 115, 105, 1, 2, 117.36068f, 95, 82.63932f, 105, 105,
                 105, 105, 105},
        // distance 170: both quotients are 8.5 in single precision, so nearest(9.5) = 10
        // strokes; formed in double, 80 / 9.411765 is just below 8.5 and would give 9.
        PathCase{"QuotientInSingle", 280, 70, 360, 220, 1, 10, 292.94891f, 52.352942f, 267.05109f,
                 87.647058f, 364.70588f, 228.82352f, 365, 229},
        PathCase{"PreviewRight", 100, 200, 300, 200, 3, 11, 87.45356f, 200, 112.54644f, 200, 300,
                 200, 300, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// The first draw is scaled by 23 and floored to m; manyColoured says whether that m should switch
// to a new colour per stroke.
struct ColourDrawCase {
  int m;  // floor(r * 23)
  bool manyColoured;
};

void PrintTo(const ColourDrawCase& c, std::ostream* os) {
  *os << "m " << c.m << (c.manyColoured ? " -> many colours" : " -> one colour");
}

class HatchRowColours : public ::testing::TestWithParam<ColourDrawCase> {};

// The path is 70 long, so nearest(3.5 + 1) = 4 strokes. The first keeps the figure colour, and
// after each stroke three draws make the colour for the next.
TEST_P(HatchRowColours, OnlyFifteenGivesEachLaterStrokeItsOwnColour) {
  const ColourDrawCase p = GetParam();
  // Four strokes; the colour draws give (10,20,30), (40,50,60), (70,80,90), (100,110,120).
  std::vector<double> draws{DrawFor(p.m, 23)};
  // Adds twelve draws, three per stroke, each aimed at the middle of its 1/256 step so that
  // rounding can't shift the component. The one-colour rows get them too and must leave them
  // unused.
  for (int c = 10; c <= 120; c += 10) draws.push_back(DrawFor(c, 256));
  TraceResult r = TraceFigure({10, 400, 200, 470, 200, 1, 2, 3, draws, 1});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = LinesStartingWith(r, "Line");
  ASSERT_EQ(lines.size(), 4u);
  const std::string figure = std::to_string(Rgb(1, 2, 3));
  // In one colour the twelve spare draws stay untouched, which the count of 1 proves.
  if (!p.manyColoured) {
    for (const auto& line : lines) EXPECT_EQ(ColorOf(line), figure);
    EXPECT_EQ(EndField(r, "figureColor"), figure);
    EXPECT_EQ(EndField(r, "draws"), "1");
    return;
  }
  EXPECT_EQ(ColorOf(lines[0]), figure);
  EXPECT_EQ(ColorOf(lines[1]), std::to_string(Rgb(10, 20, 30)));
  EXPECT_EQ(ColorOf(lines[2]), std::to_string(Rgb(40, 50, 60)));
  EXPECT_EQ(ColorOf(lines[3]), std::to_string(Rgb(70, 80, 90)));
  // The colour drawn after the last stroke is kept but never drawn with.
  EXPECT_EQ(EndField(r, "figureColor"), std::to_string(Rgb(100, 110, 120)));
  // The separate components keep the values passed in, although figureColor has moved on to the
  // last drawn colour.
  EXPECT_EQ(EndField(r, "figureRed"), "1");
  EXPECT_EQ(EndField(r, "figureGreen"), "2");
  EXPECT_EQ(EndField(r, "figureBlue"), "3");
  // One draw for the variant plus 4 strokes * 3 components = 13.
  EXPECT_EQ(EndField(r, "draws"), "13");
  // The surface's own colours stay as the engine set them.
  EXPECT_TRUE(LinesStartingWith(r, "ForeColor").empty());
  EXPECT_TRUE(LinesStartingWith(r, "FillColor").empty());
}

// 14 and 16 are the neighbours of 15 and catch an off-by-one, while 0 and 22 are the two ends of
// floor(r * 23).
INSTANTIATE_TEST_SUITE_P(Table, HatchRowColours,
                         ::testing::Values(ColourDrawCase{0, false}, ColourDrawCase{14, false},
                                           ColourDrawCase{15, true}, ColourDrawCase{16, false},
                                           ColourDrawCase{22, false}));

// Supplies 1 + 11 = 12 draws where 13 are needed, so the run fails on the last component of the
// colour after the fourth stroke. All four strokes are already in the trace, which shows that each
// is drawn before the next colour is drawn.
TEST(HatchRow, ManyColouredMakesTheLastColourDrawsToo) {
  std::vector<double> draws{DrawFor(15, 23)};
  for (int i = 0; i < 11; ++i) draws.push_back(0.5);
  TraceResult r = TraceFigure({10, 400, 200, 470, 200, 1, 2, 3, draws, 1});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(LinesStartingWith(r, "Line").size(), 4u);
}

// With an empty list the variant draw itself fails, and no stroke may be traced before it.
TEST(HatchRow, OneDrawAndNoMoreInOneColour) {
  TraceResult none = TraceFigure({10, 0, 0, 470, 470, 1, 2, 3, {}, 1});
  EXPECT_EQ(none.status, 3);
  EXPECT_TRUE(LinesStartingWith(none, "Line").empty());
}

// Compares traces with stored files, covering slopes and colour runs that the tables above don't
// spell out.
class HatchRowGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(HatchRowGolden, TraceMatchesToTheLastBit) {
  ExpectMatchesGolden(GetParam(), ORVI_GOLDEN_DIR);
}

// The first three rows stay in one colour: 0.1, 0.9 and 0.5 floor to 2, 20 and 11. The last starts
// with 15; its path is about 162.25 long, so nearest(9.11) = 9 strokes use 27 colour draws, and
// the list holds more than that. Changing the order of the values changes the stored colours.
INSTANTIATE_TEST_SUITE_P(
    Table, HatchRowGolden,
    ::testing::Values(
        GoldenCase{"kind10_longest.trace", {10, 0, 0, 470, 470, 90, 0, 90, {0.1}, 1}},
        GoldenCase{"kind10_half_to_even_six.trace", {10, 380, 200, 470, 200, 0, 0, 0, {0.9}, 1}},
        GoldenCase{"kind10_preview_steep.trace", {10, 15, 400, 60, 35, 250, 250, 250, {0.5}, 3}},
        GoldenCase{"kind10_many_coloured.trace",
                   {10,
                    455,
                    60,
                    320,
                    150,
                    9,
                    99,
                    199,
                    {DrawFor(15, 23),
                     0.01,
                     0.02,
                     0.03,
                     0.11,
                     0.12,
                     0.13,
                     0.21,
                     0.22,
                     0.23,
                     0.31,
                     0.32,
                     0.33,
                     0.41,
                     0.42,
                     0.43,
                     0.51,
                     0.52,
                     0.53,
                     0.61,
                     0.62,
                     0.63,
                     0.71,
                     0.72,
                     0.73,
                     0.81,
                     0.82,
                     0.83,
                     0.91,
                     0.92,
                     0.93,
                     0.05,
                     0.15,
                     0.25,
                     0.35,
                     0.45,
                     0.55,
                     0.65,
                     0.75,
                     0.85,
                     0.95,
                     0.06,
                     0.16,
                     0.26,
                     0.36,
                     0.46,
                     0.56,
                     0.66,
                     0.76,
                     0.86,
                     0.96,
                     0.07,
                     0.17,
                     0.27,
                     0.37,
                     0.47,
                     0.57,
                     0.67},
                    1}}),
    GoldenName);

}  // namespace
}  // namespace orvi::testing
