#include "engine/figure_context.h"

#include <cmath>

namespace orvi {

void ComputePathGeometry(FigureContext& ctx) {
  const int dx = ctx.toX - ctx.fromX;
  const int dy = ctx.toY - ctx.fromY;
  ctx.distance = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  ctx.slope = dx == 0 ? 0.0f : static_cast<float>(dy) / static_cast<float>(dx);
}

}  // namespace orvi
