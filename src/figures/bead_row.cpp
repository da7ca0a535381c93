// SPDX-License-Identifier: MIT
// Kind 2: a straight row of filled beads 2.5 radii apart, from the from-point toward
// the to-point; large beads may carry an inner disc or shade toward a second colour.
#include <algorithm>
#include <cmath>

#include "engine/mark_count.h"
#include "engine/numeric.h"
#include "engine/selection.h"
#include "figures/kinds.h"

namespace orvi {

namespace {
constexpr int kInnerDisc = 17;
bool Shades(int a) { return a % 5 == 1; }
}  // namespace

void BeadRow(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
             FigureServices& services) {
  RandomSource& random = services.random;

  const float R = static_cast<float>(2 + std::floor(random.Next() * 10 / scaleDivisor));

  // Small beads are never ornamented and make no further draw.
  std::int16_t a = 0;
  if (R > static_cast<float>(6.0 / scaleDivisor)) {
    a = FloorInt16(random.Next() * 23);
    ctx.prevRed = ctx.figureRed;
    ctx.prevGreen = ctx.figureGreen;
    ctx.prevBlue = ctx.figureBlue;
    if (a == kInnerDisc || Shades(a)) RandomAccentColor(ctx, random);
  }

  const int dx = ctx.toX - ctx.fromX;
  const int dy = ctx.toY - ctx.fromY;
  const float stepX = static_cast<float>(2.5 * R * dx / ctx.distance);
  const float stepY = static_cast<float>(2.5 * R * dy / ctx.distance);

  const std::int16_t countX = AxisMarkCount(dx, stepX);
  const std::int16_t countY = AxisMarkCount(dy, stepY);
  // The ramp runs over the longer axis count while the row uses the shorter one,
  // so every drawn shade stays inside the ramp's checked range.
  const float N = static_cast<float>(std::max(countX, countY));
  if (Shades(a)) ColorRamp(ctx, static_cast<int>(N));
  const std::int16_t n = PathMarkCount(countX, countY);

  float cx = ctx.fromX;
  float cy = ctx.fromY;
  for (int k = 1; k <= n; ++k) {
    const float x = std::floor(cx);
    const float y = std::floor(cy);
    surface.Circle(x, y, R, ctx.figureColor);
    if (a == kInnerDisc) {
      surface.SetFillColor(ctx.accentColor);
      surface.Circle(x, y, static_cast<float>(R - 5.0 / scaleDivisor), ctx.accentColor);
      surface.SetFillColor(ctx.figureColor);
    }
    if (Shades(a)) {
      ctx.figureColor = RampColor(ctx, k);
      surface.SetFillColor(ctx.figureColor);
    }
    cx = cx + stepX;
    cy = cy + stepY;
  }

  // The pen rests on the last bead's centre, rounded, even when that lies off the
  // canvas.
  ctx.toX = NearestInt16(cx - stepX);
  ctx.toY = NearestInt16(cy - stepY);
}

}  // namespace orvi
