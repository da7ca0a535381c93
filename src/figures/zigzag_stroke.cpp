// SPDX-License-Identifier: MIT
// Kind 5: a thick zigzag along the path, 5 units to either side, one wave every 20
// units, walked until it passes the to-point.
#include <cmath>
#include <cstdint>

#include "engine/mark_count.h"
#include "figures/kinds.h"

namespace orvi {

namespace {

// Whether a walk along one axis from `from` toward `to` has not yet gone beyond
// `to`; an axis without movement stays on its end point and never fails.
bool NotPast(float pos, std::int16_t from, std::int16_t to) {
  return pos == to || (to < from && pos > to) || (to >= from && pos < to);
}

}  // namespace

void ZigzagStroke(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                  FigureServices&) {
  surface.SetDrawWidth(static_cast<float>(3.0 / scaleDivisor));

  const int dx = ctx.toX - ctx.fromX;
  const int dy = ctx.toY - ctx.fromY;
  const float stepX = 5 * dx / ctx.distance;
  const float stepY = 5 * dy / ctx.distance;
  const float sideX = 5 * dy / ctx.distance;
  const float sideY = 5 * (ctx.fromX - ctx.toX) / ctx.distance;

  const std::int16_t count = PathMarkCount(AxisMarkCount(dx, stepX), AxisMarkCount(dy, stepY));

  float posX = ctx.fromX;
  float posY = ctx.fromY;
  const Color color = ctx.figureColor;
  // Advances one step and tells whether the walk is still short of the to-point.
  auto advance = [&] {
    posX = posX + stepX;
    posY = posY + stepY;
    return NotPast(posX, ctx.fromX, ctx.toX) && NotPast(posY, ctx.fromY, ctx.toY);
  };
  // One wave; its first segment is drawn whenever the wave starts.
  auto wave = [&] {
    surface.Line(posX, posY, posX + stepX + sideX, posY + stepY + sideY, color);
    if (!advance()) return;
    surface.Line(posX + sideX, posY + sideY, posX + stepX, posY + stepY, color);
    if (!advance()) return;
    surface.Line(posX, posY, posX + stepX - sideX, posY + stepY - sideY, color);
    if (!advance()) return;
    surface.Line(posX - sideX, posY - sideY, posX + stepX, posY + stepY, color);
    advance();
  };
  for (std::int16_t i = 1; i <= count; i = static_cast<std::int16_t>(i + 4)) wave();

  ctx.toX = static_cast<std::int16_t>(std::nearbyint(surface.CurrentX()));
  ctx.toY = static_cast<std::int16_t>(std::nearbyint(surface.CurrentY()));
}

}  // namespace orvi
