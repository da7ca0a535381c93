// SPDX-License-Identifier: MIT
// Kind 4: small dots every 5 units along the path, swung up and to the left in
// parabolic scallops of ten dots.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/mark_count.h"
#include "figures/kinds.h"

namespace orvi {

void ScallopDots(Surface& surface, FigureContext& ctx, std::int16_t, FigureServices&) {
  const int dx = ctx.toX - ctx.fromX;
  const int dy = ctx.toY - ctx.fromY;
  const float stepX = 5 * dx / ctx.distance;
  const float stepY = 5 * dy / ctx.distance;
  // Built from magnitudes, so the swing leans toward smaller x and y whichever way
  // the path runs.
  const float swingX = std::abs(dy) / ctx.distance;
  const float swingY = std::abs(dx) / ctx.distance;

  const std::int16_t count = PathMarkCount(AxisMarkCount(dx, stepX), AxisMarkCount(dy, stepY));

  float posX = ctx.fromX;
  float posY = ctx.fromY;
  std::int16_t phase = 1;
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  for (int i = 1; i <= count; ++i) {
    const double offset = static_cast<double>(i - phase) * (i - phase);
    cx = static_cast<std::int32_t>(std::nearbyint(posX - swingX * offset));
    cy = static_cast<std::int32_t>(std::nearbyint(posY - swingY * offset));
    if (i - phase > 4) phase = static_cast<std::int16_t>(phase + 10);
    surface.Circle(static_cast<float>(cx), static_cast<float>(cy), 2, ctx.figureColor);
    posX = posX + stepX;
    posY = posY + stepY;
  }

  ctx.toX = static_cast<std::int16_t>(cx);
  ctx.toY = static_cast<std::int16_t>(cy);
}

}  // namespace orvi
