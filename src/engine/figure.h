// SPDX-License-Identifier: MIT
// The shape of one figure kind, and the table the engine dispatches through.
#pragma once

#include <array>
#include <cstdint>

#include "engine/figure_context.h"
#include "engine/random.h"
#include "engine/surface.h"

namespace orvi {

// What a figure reaches besides its surface and record.
struct FigureServices {
  RandomSource& random;
  CurveControls& curve;
};

// Draws one whole figure between ctx's points, without yielding; leaves toX/toY
// where a connected next figure begins.
using FigureProc = void (*)(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                            FigureServices& services);

inline constexpr int kKindCount = 12;
using FigureTable = std::array<FigureProc, kKindCount>;  // entry k-1 draws kind k

}  // namespace orvi
