// SPDX-License-Identifier: MIT
// How the engine chooses points, colours and figure kinds.
#pragma once

#include <array>
#include <cstdint>

#include "engine/figure_context.h"
#include "engine/random.h"

namespace orvi {

inline constexpr int GridCount = 95;  // grid points per axis, and each weight row's total
inline constexpr int GridStep = 5;    // logical units between grid points
inline constexpr int kSlotCount = 12;
inline constexpr int kStyleCount = 4;

using WeightRow = std::array<std::int16_t, kSlotCount>;
using StyleWeightTable = std::array<WeightRow, kStyleCount>;
using SlotKindTable = std::array<std::int16_t, kSlotCount>;  // entry k: the kind slot k+1 draws

// Rows for styles 1 "Eclectic", 2 "Coherent", 3 "Focused", 4 "Stylized".
StyleWeightTable StyleWeights();

// The style the "Random" setting stands for, drawn anew: 1 + floor(r * 4).
std::int32_t DrawRandomStyle(RandomSource& random);

// 5 * floor(r * 95): one of 0, 5, ..., 470.
std::int16_t GridCoordinate(RandomSource& random);

struct RandomColorResult {
  std::int16_t red, green, blue;
  Color color;
};
// Red, then green, then blue, each floor(r * 256).
RandomColorResult RandomColor(RandomSource& random);
// The same, stored into the figure colour fields of the record.
void RandomFigureColor(FigureContext& ctx, RandomSource& random);
// A second colour: components into figureRed/Green/Blue, the colour into accentColor.
void RandomAccentColor(FigureContext& ctx, RandomSource& random);

// Per-channel steps from prevRed/Green/Blue toward figureRed/Green/Blue over steps
// steps, adjusted so that every ramp colour of step 0 to steps stays within 0..255.
void ColorRamp(FigureContext& ctx, int steps);
// The ramp colour of step i.
Color RampColor(const FigureContext& ctx, int i);

// Twelve swaps of entry i with entry 1 + floor(r * 12), for i = 1 to 12.
void ShuffleSlotKinds(SlotKindTable& kinds, RandomSource& random);

// Slot 1..12 owning q (1..95) in the weight row: the last slot with q > S and a
// non-zero weight, S being the sum of the weights before it.
int SlotForValue(const WeightRow& row, int q);
// One draw q = 1 + floor(r * 95), then SlotForValue.
int PickSlot(const WeightRow& row, RandomSource& random);

}  // namespace orvi
