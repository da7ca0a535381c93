// SPDX-License-Identifier: MIT
// Kind 3: a staircase of equal filled boxes from the from-point to the to-point,
// plain, crossed, inset or shading toward a second colour.
#include <cmath>
#include <cstdint>

#include "engine/selection.h"
#include "figures/kinds.h"

namespace orvi {

namespace {

enum Variant : std::int16_t { kPlain = 1, kCrossed = 2, kInset = 3, kShaded = 4 };

std::int16_t BoxCount(const FigureContext& ctx, std::int16_t scaleDivisor, RandomSource& random) {
  if (ctx.distance < static_cast<float>(50.0 / scaleDivisor)) return 1;
  const std::int32_t spread = static_cast<std::int32_t>(std::floor(random.Next() * GridCount));
  const std::int32_t limit = static_cast<std::int32_t>(std::floor(ctx.distance / 23));
  // Preview paths from 16.67 up to 23 units clear the one-box threshold but have no
  // whole 23 in them; they get the 2 boxes that slightly longer paths always get.
  if (limit == 0) return 2;
  return static_cast<std::int16_t>(spread % limit + 2);
}

}  // namespace

void BoxChain(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
              FigureServices& services) {
  RandomSource& random = services.random;

  const std::int16_t count = BoxCount(ctx, scaleDivisor, random);
  const auto variant = static_cast<std::int16_t>(1 + std::floor(random.Next() * 4));
  if (variant == kShaded) {
    ctx.prevRed = ctx.figureRed;
    ctx.prevGreen = ctx.figureGreen;
    ctx.prevBlue = ctx.figureBlue;
  }

  const float stepX = static_cast<float>(static_cast<double>(ctx.toX - ctx.fromX) / count);
  const float stepY = static_cast<float>(static_cast<double>(ctx.toY - ctx.fromY) / count);
  float posX = ctx.fromX;
  float posY = ctx.fromY;

  if (variant != kPlain) RandomAccentColor(ctx, random);
  if (variant == kShaded) ColorRamp(ctx, count);

  for (int i = 1; i <= count; ++i) {
    surface.LineBox(posX, posY, posX + stepX, posY + stepY, ctx.figureColor);
    switch (variant) {
      case kCrossed:
        surface.Line(posX, posY, posX + stepX, posY + stepY, ctx.accentColor);
        break;
      case kInset:
        surface.LineBox(posX + stepX / 4, posY + stepY / 4, posX + 3 * stepX / 4,
                        posY + 3 * stepY / 4, ctx.accentColor);
        break;
      case kShaded:
        ctx.figureColor = RampColor(ctx, i);
        surface.SetFillColor(ctx.figureColor);
        break;
      default:
        break;
    }
    posX = posX + stepX;
    posY = posY + stepY;
  }
}

}  // namespace orvi
