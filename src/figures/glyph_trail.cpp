// SPDX-License-Identifier: MIT
// Kind 7: one symbol-font glyph printed over and over along the path, at a random
// size; a fixed star in five figures of six, otherwise a glyph that shows the
// path's direction.
#include <cmath>
#include <cstdint>

#include "engine/mark_count.h"
#include "engine/numeric.h"
#include "figures/kinds.h"

namespace orvi {

namespace {

// The glyph of the direction in which the path runs; y grows downward.
std::uint8_t DirectionGlyph(const FigureContext& ctx) {
  if (ctx.toX == ctx.fromX) return 0xCB;
  if (ctx.toX < ctx.fromX) {
    if (ctx.toY < ctx.fromY) return 0xD1;
    if (ctx.toY > ctx.fromY) return 0xCD;
    return 0x9A;
  }
  if (ctx.toY < ctx.fromY) return 0xD0;
  if (ctx.toY > ctx.fromY) return 0xD4;
  return 0x9B;
}

}  // namespace

void GlyphTrail(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                FigureServices& services) {
  const double sizeDraw = std::floor(services.random.Next() * 8);
  surface.SetFontSize(static_cast<float>((14 + 2 * sizeDraw) / scaleDivisor));

  const auto choice = static_cast<std::int16_t>(std::floor(services.random.Next() * 6));
  const std::uint8_t glyph =
      choice == 0 ? DirectionGlyph(ctx) : static_cast<std::uint8_t>(0xA9 + choice);

  // Measured in the size just set; the figure divides by both.
  const float w = surface.TextWidth(glyph);
  const float h = surface.TextHeight(glyph);

  // Wider than 16 bits for coordinates far off the canvas, so that the direction
  // of a long path never flips.
  const int dx = ctx.toX - ctx.fromX;
  const int dy = ctx.toY - ctx.fromY;
  const bool vertical = ctx.toX == ctx.fromX;

  float stepX = vertical ? 0.0f : static_cast<float>(Sgn(dx) * 0.875 * w);
  float stepY = stepX * ctx.slope;
  if (std::fabs(stepY) >= 2 * std::fabs(stepX)) {
    if (vertical) {
      stepY = static_cast<float>(Sgn(dy)) * h;
    } else {
      stepY = static_cast<float>(Sgn(dy) * 0.667 * h);
      stepX = stepY / ctx.slope;
    }
  }

  const std::int16_t count = PathMarkCount(AxisMarkCount(dx, stepX), AxisMarkCount(dy, stepY));

  const bool left = ctx.toX < ctx.fromX;
  const bool up = ctx.toY < ctx.fromY;
  float posX = left ? ctx.fromX + stepX : ctx.fromX - w / 2;
  float posY = up ? ctx.fromY + stepY : ctx.fromY - h / 2;

  for (int i = 1; i <= count; ++i) {
    surface.SetCurrentX(posX);
    surface.SetCurrentY(posY);
    surface.PrintText(glyph);
    posX = posX + stepX;
    posY = posY + stepY;
  }

  // Along an axis that runs backward the pen goes to the middle of the last glyph,
  // otherwise one step beyond its corner.
  ctx.toX = static_cast<std::int16_t>(std::nearbyint(left ? posX - stepX + w / 2 : posX));
  ctx.toY = static_cast<std::int16_t>(std::nearbyint(up ? posY - stepY + h / 2 : posY));
}

}  // namespace orvi
