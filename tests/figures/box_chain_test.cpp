// SPDX-License-Identifier: MIT
// Kind 3: how many boxes a path gets at each surface, the staircase they form, the
// four looks and the draws each takes.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "support/trace_support.h"

namespace orvi::testing {
namespace {

constexpr int kBoxChain = 3;

// A draw r with floor(r * of) == n.
double DrawFor(int n, int of) { return (n + 0.5) / of; }

std::string Rgb(int r, int g, int b) { return std::to_string(r + 256 * g + 65536 * b); }

constexpr int kNoCountDraw = -1;

struct CountCase {
  const char* name;
  int divisor;
  int fromX, fromY, toX, toY;
  int spread;  // floor(r * 95) of the count draw, or kNoCountDraw
  int boxes;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class BoxChainCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(BoxChainCount, BoxesAndDraws) {
  const CountCase& p = GetParam();
  std::vector<double> draws;
  if (p.spread != kNoCountDraw) draws.push_back(DrawFor(p.spread, 95));
  draws.push_back(0.0);  // plain boxes: no colour draws follow
  TraceResult r =
      TraceFigure({kBoxChain, p.fromX, p.fromY, p.toX, p.toY, 1, 2, 3, draws, p.divisor});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto boxes = LinesStartingWith(r, "LineBox");
  EXPECT_EQ(boxes.size(), static_cast<std::size_t>(p.boxes));
  EXPECT_EQ(EndField(r, "draws"), std::to_string(draws.size()));
  EXPECT_EQ(EndField(r, "toX"), std::to_string(p.toX));
  EXPECT_EQ(EndField(r, "toY"), std::to_string(p.toY));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoxChainCount,
    ::testing::Values(
        CountCase{"FullBelow50IsOneBoxWithoutDraw", 1, 100, 100, 124, 132, kNoCountDraw, 1},
        CountCase{"FullAt50EvenSpread", 1, 100, 100, 130, 140, 0, 2},
        CountCase{"FullAt50OddSpread", 1, 100, 100, 130, 140, 1, 3},
        CountCase{"FullBelow69LargestSpread", 1, 100, 100, 168, 110, 94, 2},
        CountCase{"FullAt69", 1, 100, 100, 169, 100, 94, 3},
        CountCase{"FullAt69SmallSpread", 1, 100, 100, 169, 100, 2, 4},
        CountCase{"LongestDiagonalMost", 1, 0, 0, 470, 470, 27, 29},
        CountCase{"LongestDiagonalWraps", 1, 0, 0, 470, 470, 28, 2},
        CountCase{"LongestDiagonalLargestSpread", 1, 0, 0, 470, 470, 94, 12},
        CountCase{"PreviewBelowThresholdIsOneBox", 3, 100, 100, 115, 107, kNoCountDraw, 1},
        // From 16.67 to 23 units the preview still draws the count and gets 2 boxes.
        CountCase{"PreviewJustAboveThreshold", 3, 100, 100, 116, 105, 93, 2},
        CountCase{"PreviewAt20", 3, 100, 100, 120, 100, 1, 2},
        CountCase{"PreviewAt23", 3, 100, 100, 123, 100, 94, 2},
        CountCase{"PreviewAt45", 3, 100, 100, 145, 100, 45, 2},
        CountCase{"PreviewAt46OddSpread", 3, 100, 100, 146, 100, 1, 3},
        CountCase{"PreviewAt69", 3, 100, 100, 169, 100, 2, 4}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// Every box spans one step, so the chain climbs like a staircase; the position
// is summed in single precision, so the last corner drifts off the to-point.
TEST(BoxChain, StaircaseInSinglePrecision) {
  TraceResult r = TraceFigure({kBoxChain, 0, 0, 470, 470, 1, 1, 1, {DrawFor(27, 95), 0.0}, 1});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto boxes = LinesStartingWith(r, "LineBox");
  ASSERT_EQ(boxes.size(), 29u);
  const std::string c = Rgb(1, 1, 1);
  EXPECT_EQ(boxes.front(), "LineBox 0 0 16.206896 16.206896 " + c);
  EXPECT_EQ(boxes[27], "LineBox 437.58633 437.58633 453.79324 453.79324 " + c);
  EXPECT_EQ(boxes[28], "LineBox 453.79324 453.79324 470.00015 470.00015 " + c);
  EXPECT_EQ(EndField(r, "toX"), "470");
}

struct VariantCase {
  const char* name;
  double draw;
  std::vector<std::string> lines;  // without the End line
  std::string figureColor;
};

void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

class BoxChainVariant : public ::testing::TestWithParam<VariantCase> {};

// Preview, 46.6 units, an even spread: two boxes of step (20, -12). The second
// colour is (250, 0, 128).
TEST_P(BoxChainVariant, Trace) {
  const VariantCase& p = GetParam();
  TraceResult r =
      TraceFigure({kBoxChain, 100, 200, 140, 176, 10, 20, 30, {0.0, p.draw, 0.98, 0.0, 0.5}, 3});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> expected = p.lines;
  expected.push_back(r.lines.back());
  EXPECT_EQ(r.lines, expected);
  const bool plain = p.draw < 0.25;
  EXPECT_EQ(EndField(r, "draws"), plain ? "2" : "5");
  EXPECT_EQ(EndField(r, "accentColor"), plain ? "0" : Rgb(250, 0, 128));
  EXPECT_EQ(EndField(r, "figureRed"), plain ? "10" : "250");
  EXPECT_EQ(EndField(r, "figureColor"), p.figureColor);
  EXPECT_EQ(EndField(r, "toX"), "140");
  EXPECT_EQ(EndField(r, "toY"), "176");
}

const std::string kFig = Rgb(10, 20, 30);
const std::string kAcc = Rgb(250, 0, 128);

INSTANTIATE_TEST_SUITE_P(
    Looks, BoxChainVariant,
    ::testing::Values(
        VariantCase{"Plain",
                    0.0,
                    {"LineBox 100 200 120 188 " + kFig, "LineBox 120 188 140 176 " + kFig},
                    kFig},
        VariantCase{"Crossed",
                    0.25,
                    {"LineBox 100 200 120 188 " + kFig, "Line 100 200 120 188 " + kAcc,
                     "LineBox 120 188 140 176 " + kFig, "Line 120 188 140 176 " + kAcc},
                    kFig},
        VariantCase{"Inset",
                    0.5,
                    {"LineBox 100 200 120 188 " + kFig, "LineBox 105 197 115 191 " + kAcc,
                     "LineBox 120 188 140 176 " + kFig, "LineBox 125 185 135 179 " + kAcc},
                    kFig},
        // Box i in ramp step i - 1; step 2 is left in the record, never drawn.
        VariantCase{"Shaded",
                    0.75,
                    {"LineBox 100 200 120 188 " + kFig, "FillColor " + Rgb(130, 10, 79),
                     "LineBox 120 188 140 176 " + Rgb(130, 10, 79), "FillColor " + kAcc},
                    kAcc}),
    [](const ::testing::TestParamInfo<VariantCase>& info) { return std::string(info.param.name); });

TEST(BoxChain, ShadingStepsPulledBackIntoRange) {
  // Three boxes; red 250 -> 255 would reach 256, green 2 -> 0 would reach -1.
  TraceResult r = TraceFigure(
      {kBoxChain, 100, 100, 169, 100, 250, 2, 0, {DrawFor(94, 95), 0.75, 0.999, 0.0, 0.5}, 1});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      LinesStartingWith(r, "FillColor"),
      (std::vector<std::string>{"FillColor " + Rgb(251, 2, 43), "FillColor " + Rgb(252, 2, 86),
                                "FillColor " + Rgb(253, 2, 129)}));
  EXPECT_EQ(EndField(r, "stepRed"), "1");
  EXPECT_EQ(EndField(r, "stepGreen"), "0");
  EXPECT_EQ(EndField(r, "stepBlue"), "43");
  EXPECT_EQ(EndField(r, "prevRed"), "250");
  EXPECT_EQ(EndField(r, "prevGreen"), "2");
}

}  // namespace
}  // namespace orvi::testing
