// SPDX-License-Identifier: MIT
// Kind 10: a row of equal, parallel strokes whose centres march along the path;
// the strokes' fixed offset makes their look depend on the path's direction. One
// figure in 23 gives every stroke after the first a colour of its own.
#include <cmath>
#include <cstdint>

#include "engine/mark_count.h"
#include "engine/numeric.h"
#include "engine/selection.h"
#include "figures/kinds.h"

namespace orvi {

namespace {

constexpr std::int16_t kManyColouredDraw = 15;

std::int16_t AxisCount(int extent, float step) {
  if (step == 0) return 0;
  return MarksForSingleQuotient(static_cast<float>(std::abs(extent)) / std::fabs(step));
}

}  // namespace

void HatchRow(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
              FigureServices& services) {
  surface.SetDrawWidth(scaleDivisor == 1 ? 2.0f : 1.0f);
  const auto m = static_cast<std::int16_t>(std::floor(services.random.Next() * 23));

  const int dx = ctx.toX - ctx.fromX;
  const int dy = ctx.toY - ctx.fromY;
  float stepX, stepY;
  if (ctx.distance < 20) {
    // Too short for 20-unit spacing: steps of 5 per moving axis, and 1 on a still
    // axis so that its count of 1 caps the row at a single stroke.
    stepX = dx == 0 ? 1.0f : static_cast<float>(5 * Sgn(dx));
    stepY = dy == 0 ? 1.0f : static_cast<float>(5 * Sgn(dy));
  } else {
    stepX = static_cast<float>(dx * 20) / ctx.distance;
    stepY = static_cast<float>(dy * 20) / ctx.distance;
  }

  const std::int16_t n = PathMarkCount(AxisCount(dx, stepX), AxisCount(dy, stepY));
  const double h = std::sqrt(500.0) / scaleDivisor;

  float cx = ctx.fromX;
  float cy = ctx.fromY;
  for (int i = 0; i < n; ++i) {
    surface.Line(static_cast<float>(cx + h - stepX), cy - stepY, static_cast<float>(cx + stepX - h),
                 cy + stepY, ctx.figureColor);
    cx = cx + stepX;
    cy = cy + stepY;
    // The colour drawn after the last stroke is never used, but it is drawn.
    if (m == kManyColouredDraw) ctx.figureColor = RandomColor(services.random).color;
  }

  ctx.toX = static_cast<std::int16_t>(std::nearbyint(cx - stepX));
  ctx.toY = static_cast<std::int16_t>(std::nearbyint(cy - stepY));
}

}  // namespace orvi
