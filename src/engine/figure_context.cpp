// SPDX-License-Identifier: MIT
#include "engine/figure_context.h"

#include <cmath>

namespace orvi {

void ComputePathGeometry(FigureContext& ctx) {
  const int dx = ctx.toX - ctx.fromX;
  const int dy = ctx.toY - ctx.fromY;
  // Points far apart on a 16-bit range square past 32 bits; in double the sum of
  // two squared integers below 2^17 is still exact.
  const double sum = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
  ctx.distance = static_cast<float>(std::sqrt(sum));
  ctx.slope = dx == 0 ? 0.0f : static_cast<float>(dy) / static_cast<float>(dx);
}

FigureContext PathFigure(int fromX, int fromY, int toX, int toY, Color color) {
  FigureContext ctx{};
  ctx.fromX = static_cast<std::int16_t>(fromX);
  ctx.fromY = static_cast<std::int16_t>(fromY);
  ctx.toX = static_cast<std::int16_t>(toX);
  ctx.toY = static_cast<std::int16_t>(toY);
  ctx.figureRed = static_cast<std::int16_t>(RedOf(color));
  ctx.figureGreen = static_cast<std::int16_t>(GreenOf(color));
  ctx.figureBlue = static_cast<std::int16_t>(BlueOf(color));
  ctx.figureColor = color;
  ComputePathGeometry(ctx);
  return ctx;
}

}  // namespace orvi
