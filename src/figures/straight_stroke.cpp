// SPDX-License-Identifier: MIT
// Kind 1: one straight segment; a random pen width, and a random dash pattern when
// the pen is one pixel wide.
#include <cmath>

#include "figures/kinds.h"

namespace orvi {

void StraightStroke(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                    FigureServices& services) {
  const int n = static_cast<int>(std::floor(services.random.Next() * 6));
  const int w = static_cast<int>(std::nearbyint(1.0 + static_cast<double>(n) / scaleDivisor));
  surface.SetDrawWidth(static_cast<float>(w));
  if (w == 1) {
    const int m = static_cast<int>(std::floor(services.random.Next() * 5));
    surface.SetDrawStyle(static_cast<DrawStyle>(m));
  }
  surface.Line(ctx.fromX, ctx.fromY, ctx.toX, ctx.toY, ctx.figureColor);
}

}  // namespace orvi
