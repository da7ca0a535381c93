// SPDX-License-Identifier: MIT
#include "engine/selection.h"

#include <cmath>
#include <utility>

namespace orvi {

// Turns draws from one RandomSource into grid points, styles, colours and slots, so the number and
// order of draws decide what a seed reproduces. Each weight row sums to 95, the range PickSlot
// draws from, so every q falls within some slot's share. Colours land in the FigureContext, where
// ColorRamp derives the steps that RampColor then reads.
StyleWeightTable StyleWeights() {
  return {{
      {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7},
      {38, 29, 11, 10, 3, 3, 1, 0, 0, 0, 0, 0},
      {24, 24, 23, 23, 1, 0, 0, 0, 0, 0, 0, 0},
      {81, 12, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  }};
}

std::int16_t GridCoordinate(RandomSource& random) {
  return static_cast<std::int16_t>(GridStep * std::floor(random.Next() * GridCount));
}

std::int32_t DrawRandomStyle(RandomSource& random) {
  return 1 + static_cast<std::int32_t>(std::floor(random.Next() * kStyleCount));
}

RandomColorResult RandomColor(RandomSource& random) {
  RandomColorResult c{};
  c.red = static_cast<std::int16_t>(std::floor(random.Next() * 256));
  c.green = static_cast<std::int16_t>(std::floor(random.Next() * 256));
  c.blue = static_cast<std::int16_t>(std::floor(random.Next() * 256));
  c.color = Rgb(c.red, c.green, c.blue);
  return c;
}

namespace {

// A random colour whose components become the figure's; the colour itself goes
// where the caller puts it.
Color RandomComponents(FigureContext& ctx, RandomSource& random) {
  const RandomColorResult c = RandomColor(random);
  ctx.figureRed = c.red;
  ctx.figureGreen = c.green;
  ctx.figureBlue = c.blue;
  return c.color;
}

}  // namespace

void RandomFigureColor(FigureContext& ctx, RandomSource& random) {
  ctx.figureColor = RandomComponents(ctx, random);
}

void RandomAccentColor(FigureContext& ctx, RandomSource& random) {
  ctx.accentColor = RandomComponents(ctx, random);
}

namespace {

std::int16_t RampStep(int from, int to, int steps) {
  int step = static_cast<int>(std::nearbyint(static_cast<double>(to - from) / steps));
  // Rounding can overshoot: 0 to 255 in 10 steps gives 25.5, rounded to 26, and 10 * 26 = 260
  // passes 255, so the step drops to 25 and the ramp ends at 250. `steps` must not be 0, as it
  // divides.
  if (from + steps * step > 255) step -= 1;
  if (from + steps * step < 0) step += 1;
  return static_cast<std::int16_t>(step);
}

}  // namespace

void ColorRamp(FigureContext& ctx, int steps) {
  ctx.stepRed = RampStep(ctx.prevRed, ctx.figureRed, steps);
  ctx.stepGreen = RampStep(ctx.prevGreen, ctx.figureGreen, steps);
  ctx.stepBlue = RampStep(ctx.prevBlue, ctx.figureBlue, steps);
}

Color RampColor(const FigureContext& ctx, int i) {
  return Rgb(ctx.prevRed + i * ctx.stepRed, ctx.prevGreen + i * ctx.stepGreen,
             ctx.prevBlue + i * ctx.stepBlue);
}

void ShuffleSlotKinds(SlotKindTable& kinds, RandomSource& random) {
  for (int i = 0; i < kSlotCount; ++i) {
    // j ranges over all twelve entries, i included, so a swap may change nothing, yet each pass
    // still takes one draw.
    const int j = static_cast<int>(std::floor(random.Next() * kSlotCount));
    std::swap(kinds[i], kinds[j]);
  }
}

int SlotForValue(const WeightRow& row, int q) {
  int picked = 0;
  int before = 0;
  for (int k = 0; k < kSlotCount; ++k) {
    // With weights 81, 12, 2, q = 82 exceeds 0 and 81 but not 93, so slot 2 is picked; a q below 1
    // leaves 0.
    if (q > before && row[k] != 0) picked = k + 1;
    before += row[k];
  }
  return picked;
}

int PickSlot(const WeightRow& row, RandomSource& random) {
  const int q = 1 + static_cast<int>(std::floor(random.Next() * GridCount));
  return SlotForValue(row, q);
}

}  // namespace orvi
