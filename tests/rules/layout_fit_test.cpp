// SPDX-License-Identifier: MIT
// Fitting the dialog's layout to real fonts: overlapping controls part by the
// least move, right or down, and the dialog grows to hold them.
#include "rules/layout_fit.h"

#include <gtest/gtest.h>

namespace orvi {
namespace {

struct SeparateCase {
  const char* name;
  std::vector<Box> before, after;
};

class Separate : public ::testing::TestWithParam<SeparateCase> {};

TEST_P(Separate, MovesAsLittleAsItTakes) {
  std::vector<Box> boxes = GetParam().before;
  SeparateBoxes(boxes, 1);
  EXPECT_EQ(boxes, GetParam().after);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      EXPECT_FALSE(TooClose(boxes[i], boxes[j], 1)) << i << " and " << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Separate,
    ::testing::Values(
        // Apart already: nothing moves, whatever the order.
        SeparateCase{"Apart", {{0, 0, 10, 10}, {20, 0, 10, 10}}, {{0, 0, 10, 10}, {20, 0, 10, 10}}},
        // A label grown into its value's box: the box moves right.
        SeparateCase{
            "SideBySide", {{0, 0, 30, 17}, {25, 0, 17, 20}}, {{0, 0, 30, 17}, {31, 0, 17, 20}}},
        // Listed right to left, the right one still moves.
        SeparateCase{"SideBySideListedBackwards",
                     {{25, 0, 17, 20}, {0, 0, 30, 17}},
                     {{31, 0, 17, 20}, {0, 0, 30, 17}}},
        // Two check boxes sharing a row: the lower one moves down.
        SeparateCase{"Stacked",
                     {{4, 160, 137, 17}, {4, 176, 137, 21}},
                     {{4, 160, 137, 17}, {4, 178, 137, 21}}},
        // A row where each move makes room for the next: it cascades right.
        SeparateCase{"Cascade",
                     {{0, 0, 80, 17}, {70, 0, 17, 20}, {86, 0, 17, 20}},
                     {{0, 0, 80, 17}, {81, 0, 17, 20}, {99, 0, 17, 20}}},
        // Touching edges are too close for a gap of one pixel.
        SeparateCase{
            "Touching", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 10, 10}, {11, 0, 10, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Enclosing, GrowsPastTheDrawnSizeOnlyWhereABoxNeedsIt) {
  const Box drawn{0, 0, 253, 269};
  EXPECT_EQ(Enclosing({{4, 4, 100, 100}}, 4, drawn), drawn);
  EXPECT_EQ(Enclosing({{4, 4, 100, 100}, {240, 128, 17, 20}}, 4, drawn), (Box{0, 0, 261, 269}));
  EXPECT_EQ(Enclosing({{4, 260, 100, 10}}, 4, drawn), (Box{0, 0, 253, 274}));
}

// A label whose text is wider than drawn grows into the value beside it, which
// moves right; a control drawn above the top of its frame's inside is kept
// below it; the group grows only where a control needs it.
TEST(FitGroup, GrowsToTheNeedsKeepsBelowTheTopAndHoldsThemAll) {
  std::vector<Box> boxes{{148, 132, 66, 17}, {216, 128, 17, 20}, {4, 2, 45, 21}};
  const Box all = FitGroup(boxes, {{70, 13}, {}, {0, 0}}, 10, 1, 4, {0, 0, 253, 269});
  EXPECT_EQ(boxes, (std::vector<Box>{{148, 132, 70, 17}, {219, 128, 17, 20}, {4, 10, 45, 21}}));
  EXPECT_EQ(all, (Box{0, 0, 253, 269}));

  std::vector<Box> fits{{148, 132, 66, 17}, {216, 128, 17, 20}};
  FitGroup(fits, {{60, 13}, {17, 0}}, 0, 1, 4, {0, 0, 253, 269});
  EXPECT_EQ(fits, (std::vector<Box>{{148, 132, 66, 17}, {216, 128, 17, 20}}))
      << "moved though it fits";

  std::vector<Box> wide{{200, 0, 40, 17}};
  EXPECT_EQ(FitGroup(wide, {{60, 0}}, 0, 1, 4, {0, 0, 253, 269}), (Box{0, 0, 264, 269}));
}

}  // namespace
}  // namespace orvi
