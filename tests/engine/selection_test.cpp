// SPDX-License-Identifier: MIT
// Choosing slots, shuffling kinds and ramping colours.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/selection.h"
#include "trace/scripted_random.h"

namespace orvi {
namespace {

// Styles, slots and q all count from 1, with q running up to 95. The weight table is indexed from
// 0, hence the style - 1 below.
struct PickCase {
  int style;
  int q;
  int slot;
};

void PrintTo(const PickCase& c, std::ostream* os) {
  *os << "style " << c.style << ", q " << c.q << " -> slot " << c.slot;
}

class SlotForValueTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(SlotForValueTest, QPicksTheSlotWhoseRangeHoldsIt) {
  const PickCase c = GetParam();
  EXPECT_EQ(SlotForValue(StyleWeights()[c.style - 1], c.q), c.slot) << "q=" << c.q;
}

// The cases sit on both sides of the boundaries, where an off-by-one would show. Style 4 gives
// slot 1 the values 1 to 81, slot 2 the values 82 to 93 and slot 3 the last two.
INSTANTIATE_TEST_SUITE_P(
    RangeEnds, SlotForValueTest,
    ::testing::Values(PickCase{4, 1, 1}, PickCase{4, 81, 1}, PickCase{4, 82, 2}, PickCase{4, 93, 2},
                      PickCase{4, 94, 3}, PickCase{4, 95, 3}, PickCase{1, 8, 1}, PickCase{1, 9, 2},
                      PickCase{1, 88, 11}, PickCase{1, 89, 12}, PickCase{1, 95, 12},
                      PickCase{2, 38, 1}, PickCase{2, 39, 2}, PickCase{2, 95, 7},
                      PickCase{3, 94, 4}, PickCase{3, 95, 5}));

// Counts how many q values each slot receives and compares that with its weight. As all 95 values
// are counted and none may land in entry 0, matching counts also prove that the row sums to 95.
TEST(StyleWeights, EveryRowSumsToTheGridCountAndEachSlotOwnsItsWeight) {
  for (int style = 1; style <= kStyleCount; ++style) {
    const WeightRow row = StyleWeights()[style - 1];
    // Slots start at 1, so entry 0 is free to catch a q that falls in no range.
    int owned[kSlotCount + 1] = {};
    for (int q = 1; q <= GridCount; ++q) owned[SlotForValue(row, q)] += 1;
    EXPECT_EQ(owned[0], 0) << "style " << style << ": some q picked no slot";
    for (int k = 0; k < kSlotCount; ++k) EXPECT_EQ(owned[k + 1], row[k]) << "style " << style;
  }
}

TEST(PickSlot, DrawsQAsOnePlusFloorOfRTimes95) {
  const WeightRow row = StyleWeights()[3];
  // For style 4, 80.999 / 95 gives q = 81, the last value of slot 1, and 81 / 95 gives q = 82, the
  // first of slot 2. The final draw gives q = 95, so a draw just below one stays within the table.
  ScriptedRandom r({0.0, 80.999 / 95, 81.0 / 95, 0.99999});
  EXPECT_EQ(PickSlot(row, r), 1);
  EXPECT_EQ(PickSlot(row, r), 1);
  EXPECT_EQ(PickSlot(row, r), 2);
  EXPECT_EQ(PickSlot(row, r), 3);
}

TEST(ShuffleSlotKinds, SwapsEachEntryWithAnyPositionIncludingItself) {
  SlotKindTable kinds{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ScriptedRandom zeros(std::vector<double>(12, 0.0));  // every swap is with position 1
  ShuffleSlotKinds(kinds, zeros);
  // Each swap sends the entry at position i to the front and the old front to position i: 2 1 3,
  // then 3 1 2, and so on until 12 leads and the rest have moved up by one.
  EXPECT_EQ(kinds, (SlotKindTable{12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

  std::vector<double> own;  // j = i each time: nothing moves
  // Adding a half puts the draw in the middle of its twelfth, so rounding can't tip it into a
  // neighbouring position.
  for (int i = 0; i < 12; ++i) own.push_back((i + 0.5) / 12);
  ScriptedRandom same(own);
  // Starts from the table the first shuffle left, so the expected order is that one and not 1 to
  // 12.
  ShuffleSlotKinds(kinds, same);
  EXPECT_EQ(kinds, (SlotKindTable{12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

struct RampCase {
  int from, to, steps, step;
};

void PrintTo(const RampCase& c, std::ostream* os) {
  *os << c.from << " to " << c.to << " over " << c.steps << " steps -> " << c.step;
}

class ColorRampTest : public ::testing::TestWithParam<RampCase> {};

TEST_P(ColorRampTest, StepIsRoundedThenKeptInRange) {
  const RampCase c = GetParam();
  FigureContext ctx{};
  ctx.prevRed = static_cast<std::int16_t>(c.from);
  ctx.figureRed = static_cast<std::int16_t>(c.to);
  ColorRamp(ctx, c.steps);
  EXPECT_EQ(ctx.stepRed, c.step);
}

// Keeping the range takes priority over reaching the target: 200 + 4 * 13 ends at 252, not 255.
// Half-to-even rounding can also fall short, as 0 + 2 * 2 ends at 4 instead of 5.
INSTANTIATE_TEST_SUITE_P(Examples, ColorRampTest,
                         ::testing::Values(RampCase{200, 255, 4, 13},  // 13.75 -> 14 -> 256 > 255
                                           RampCase{3, 0, 2, -1},      // -1.5 -> -2 -> -1 < 0
                                           RampCase{0, 5, 2, 2},       // 2.5 -> 2, half to even
                                           RampCase{0, 7, 2, 4},       // 3.5 -> 4
                                           RampCase{10, 10, 7, 0}));

TEST(ColorRamp, EveryRampColourStaysWithinAByteForAnyPairAndLength) {
  // Strides of 3 and 5 both divide 255, so the two extremes are among the tested values.
  for (int p = 0; p <= 255; p += 3) {
    for (int n = 0; n <= 255; n += 5) {
      for (int steps = 1; steps <= 255; steps += 2) {
        FigureContext ctx{};
        ctx.prevRed = ctx.prevGreen = ctx.prevBlue = static_cast<std::int16_t>(p);
        ctx.figureRed = ctx.figureGreen = ctx.figureBlue = static_cast<std::int16_t>(n);
        ColorRamp(ctx, steps);
        // The colour changes by a constant step, so if the first and last values are in range,
        // those between them are too.
        for (int i : {0, steps}) {
          const int v = p + i * ctx.stepRed;
          ASSERT_GE(v, 0) << p << "->" << n << " over " << steps;
          ASSERT_LE(v, 255) << p << "->" << n << " over " << steps;
        }
      }
    }
  }
}

TEST(RandomColor, DrawsRedGreenBlueInOrder) {
  ScriptedRandom r({0.999, 0.5, 0.0});
  const RandomColorResult c = RandomColor(r);
  EXPECT_EQ(c.red, 255);
  EXPECT_EQ(c.green, 128);
  EXPECT_EQ(c.blue, 0);
  // Red is the lowest byte, green the next and blue the highest. The three different draws would
  // expose a swapped order.
  EXPECT_EQ(c.color, 255u + 256u * 128u);
}

TEST(GridCoordinate, IsFiveTimesFloorOfRTimes95) {
  // The draws give floors of 0, 94, 1 and 47. The second shows that the largest coordinate is 470,
  // not 475.
  ScriptedRandom r({0.0, 0.999999, 1.0 / 95, 0.5});
  EXPECT_EQ(GridCoordinate(r), 0);
  EXPECT_EQ(GridCoordinate(r), 470);
  EXPECT_EQ(GridCoordinate(r), 5);
  EXPECT_EQ(GridCoordinate(r), 235);
}

TEST(Mt64Random, DrawsStayBelowOneAndReseedingRepeats) {
  Mt64Random a(7), b(7);
  for (int i = 0; i < 100000; ++i) {
    const double r = a.Next();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    ASSERT_EQ(r, b.Next());
  }
  // After 100000 draws, matching a fresh generator means that Seed resets the whole state and
  // leaves nothing of the old sequence.
  a.Seed(7);
  Mt64Random c(7);
  EXPECT_EQ(a.Next(), c.Next());
}

}  // namespace
}  // namespace orvi
