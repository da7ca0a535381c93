// SPDX-License-Identifier: MIT
// Kind 9: a row of outlined right-angled arrowheads, drawn with a wide pen, that
// start at the from-point and point along the path.
#include <cmath>
#include <cstdint>

#include "engine/mark_count.h"
#include "engine/numeric.h"
#include "figures/kinds.h"

namespace orvi {

void ArrowheadTrail(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                    FigureServices& services) {
  const auto k = static_cast<std::int16_t>(std::floor(services.random.Next() * 8));
  surface.SetDrawWidth(static_cast<float>(std::nearbyint((3.0 + k) / scaleDivisor)));

  const int dx = ctx.toX - ctx.fromX;
  const int dy = ctx.toY - ctx.fromY;
  // The apex offset: the path's direction at length 10 (a third of it in the
  // previews), in single precision throughout.
  const float scaledDistance = ctx.distance * scaleDivisor;
  const float ux = static_cast<float>(dx * 10) / scaledDistance;
  const float uy = static_cast<float>(dy * 10) / scaledDistance;

  // Each axis advances by its share of the arrowhead plus a fixed gap of 7, and the
  // count uses the same spacing, so the shorter axis runs out first off the axes
  // and diagonals.
  const std::int16_t countX =
      ux != 0 ? MarksForSingleQuotient(static_cast<float>(std::abs(dx)) / (std::fabs(ux) + 7))
              : std::int16_t{0};
  const std::int16_t countY =
      uy != 0 ? MarksForSingleQuotient(static_cast<float>(std::abs(dy)) / (std::fabs(uy) + 7))
              : std::int16_t{0};
  const std::int16_t n = PathMarkCount(countX, countY);

  float cx = ctx.fromX;
  float cy = ctx.fromY;
  for (int i = 0; i < n; ++i) {
    const float ax = cx - uy, ay = cy + ux;
    const float bx = cx + uy, by = cy - ux;
    const float tipX = cx + ux, tipY = cy + uy;
    surface.Line(ax, ay, bx, by, ctx.figureColor);
    surface.Line(bx, by, tipX, tipY, ctx.figureColor);
    surface.Line(tipX, tipY, ax, ay, ctx.figureColor);
    if (dx != 0) cx = cx + ux + 7 * Sgn(dx);
    if (dy != 0) cy = cy + uy + 7 * Sgn(dy);
  }

  ctx.toX = static_cast<std::int16_t>(std::nearbyint(cx - 4 * Sgn(dx)));
  ctx.toY = static_cast<std::int16_t>(std::nearbyint(cy - 4 * Sgn(dy)));
}

}  // namespace orvi
