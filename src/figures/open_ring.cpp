// SPDX-License-Identifier: MIT
// Kind 6: an unfilled ring whose diameter is the figure's path, with a thick pen.
#include <cmath>

#include "figures/kinds.h"

namespace orvi {

void OpenRing(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
              FigureServices& services) {
  const int n = static_cast<int>(std::floor(services.random.Next() * 6));
  surface.SetDrawWidth(static_cast<float>((2.0 + n) / scaleDivisor));
  surface.SetFillStyle(FillStyle::Transparent);
  const float radius = ctx.distance / 2;
  const float x = static_cast<float>(ctx.fromX + ctx.toX) / 2;
  const float y = static_cast<float>(ctx.fromY + ctx.toY) / 2;
  surface.Circle(x, y, radius, ctx.figureColor);
}

}  // namespace orvi
