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

}  // namespace orvi
