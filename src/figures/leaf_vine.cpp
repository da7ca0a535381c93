// SPDX-License-Identifier: MIT
// Kind 11: a vine of 41 hooked leaves along an unstroked Bezier curve. Each leaf
// is a small curve of its own from one curve point toward the next, curling off
// to alternate sides and ending in a dot, now and then in a second colour.
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/numeric.h"
#include "engine/selection.h"
#include "figures/bezier.h"
#include "figures/kinds.h"

namespace orvi {

void LeafVine(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
              FigureServices& services) {
  RandomSource& random = services.random;
  CurveControls& curve = services.curve;

  const std::int16_t style = static_cast<std::int16_t>(1 + std::floor(random.Next() * 2));
  surface.SetDrawWidth(static_cast<float>(3.0 / scaleDivisor));
  // Only the colour: the figure's own components stay as the engine chose them.
  ctx.accentColor = RandomColor(random).color;

  SetCurveEnds(curve, ctx);
  DrawInnerControlPoints(curve, random);

  const float dotRadius = static_cast<float>(0.6 / scaleDivisor);
  // t reaches only 0.99999958 after 40 steps of 0.025 in single precision: 41 leaves,
  // the last one reaching slightly past the to-point.
  for (float t = 0; t < 1; t = static_cast<float>(t + 0.025)) {
    // Each leaf borrows the control points for its own curve.
    const std::array<float, 4> SavedX = curve.ControlX;
    const std::array<float, 4> SavedY = curve.ControlY;

    const float t2 = static_cast<float>(t + 0.025);
    const std::int16_t px = NearestInt16(BezierX(curve, t));
    const std::int16_t py = NearestInt16(BezierY(curve, t));
    const std::int16_t qx = NearestInt16(BezierX(curve, t2));
    const std::int16_t qy = NearestInt16(BezierY(curve, t2));
    const std::int16_t dx = static_cast<std::int16_t>(qx - px);
    const std::int16_t dy = static_cast<std::int16_t>(qy - py);

    const std::int16_t s = std::fmod(Nearest(t * 1000.0), 2.0) == 0 ? 1 : -1;

    std::int16_t tx, ty;
    if (style == 1) {
      tx = static_cast<std::int16_t>(qx + 5 * s * Sgn(dy));
      ty = static_cast<std::int16_t>(qy - 5 * s * Sgn(dx));
    } else {
      // The step turned by a right angle: the leaf reaches as far sideways as the
      // curve advances.
      tx = static_cast<std::int16_t>(qx + s * dy);
      ty = static_cast<std::int16_t>(qy - s * dx);
    }

    curve.ControlX = {static_cast<float>(px), static_cast<float>(qx), static_cast<float>(tx),
                      static_cast<float>(tx)};
    curve.ControlY = {static_cast<float>(py), static_cast<float>(qy), static_cast<float>(ty),
                      static_cast<float>(ty)};
    surface.SetCurrentX(px);
    surface.SetCurrentY(py);
    // 13 pieces for u = 0, 0.08, ..., 0.96; the first has no length.
    for (float u = 0; u < 1; u = static_cast<float>(u + 0.08)) {
      surface.LineTo(BezierX(curve, u), BezierY(curve, u));
    }
    surface.LineTo(tx, ty);

    const std::int16_t k = FloorInt16(random.Next() * 141);
    const Color dot = (k == 23 || k == 57) ? ctx.accentColor : ctx.figureColor;
    surface.Circle(static_cast<float>(tx + 2 * s * Sgn(dy)),
                   static_cast<float>(ty - 2 * s * Sgn(dx)), dotRadius, dot);

    curve.ControlX = SavedX;
    curve.ControlY = SavedY;
  }
}

}  // namespace orvi
