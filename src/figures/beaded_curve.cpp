// SPDX-License-Identifier: MIT
// Kind 12: small filled beads threaded along a Bezier curve, 101 on the curve and
// one on the to-point; plain, with hanging pendants, with a fringe of threads, or
// shading from the figure colour to a new one.
#include <cmath>
#include <cstdlib>

#include "engine/numeric.h"
#include "engine/selection.h"
#include "figures/bezier.h"
#include "figures/kinds.h"

namespace orvi {

namespace {

enum Variant : std::int16_t { kPendant = 1, kFringe = 2, kGradient = 3, kPlain = 4 };

struct Gradient {
  float incRed, incGreen, incBlue;
};

// The gradient colour of index i: each component rounded on its own, never
// corrected; index 0 is the figure colour, index 100 the new one.
Color GradientColor(const FigureContext& ctx, const Gradient& g, int i) {
  return Rgb(static_cast<int>(Nearest(ctx.prevRed + i * double{g.incRed})),
             static_cast<int>(Nearest(ctx.prevGreen + i * double{g.incGreen})),
             static_cast<int>(Nearest(ctx.prevBlue + i * double{g.incBlue})));
}

}  // namespace

void BeadedCurve(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                 FigureServices& services) {
  RandomSource& random = services.random;
  CurveControls& curve = services.curve;
  const double divisor = scaleDivisor;

  const std::int16_t variant = static_cast<std::int16_t>(1 + std::floor(random.Next() * 4));
  ctx.prevRed = ctx.figureRed;
  ctx.prevGreen = ctx.figureGreen;
  ctx.prevBlue = ctx.figureBlue;

  Gradient gradient{};
  if (variant == kGradient) {
    RandomAccentColor(ctx, random);
    gradient.incRed = static_cast<float>((ctx.figureRed - ctx.prevRed) / 100.0);
    gradient.incGreen = static_cast<float>((ctx.figureGreen - ctx.prevGreen) / 100.0);
    gradient.incBlue = static_cast<float>((ctx.figureBlue - ctx.prevBlue) / 100.0);
  }

  SetCurveEnds(curve, ctx);
  DrawInnerControlPoints(curve, random);

  surface.SetDrawWidth(1);

  const float beadRadius = static_cast<float>(1.6 / divisor);
  const float fringeRadius = static_cast<float>(1 / divisor);
  // t reaches only 0.9999993 after 100 steps of 0.01 in single precision: 101 beads,
  // and round(t * 100) runs through 0..100 once each.
  for (float t = 0; t < 1; t = static_cast<float>(t + 0.01)) {
    // Largest in the middle of the curve, 0 at its ends.
    const float size = static_cast<float>((10 - 20 * std::fabs(t - 0.5)) / divisor);
    const float x = BezierX(curve, t);
    const float y = BezierY(curve, t);
    switch (variant) {
      case kPendant:
        surface.Circle(x, y, beadRadius, ctx.figureColor);
        // The thresholds are not scaled: a preview's string is at most one bead long.
        if (size >= 2) {
          surface.Circle(x, static_cast<float>(y + 8 / divisor), static_cast<float>(1 / divisor),
                         ctx.figureColor);
          if (size >= 5) {
            surface.Circle(x, static_cast<float>(y + 14 / divisor),
                           static_cast<float>(0.5 / divisor), ctx.figureColor);
            if (size >= 8) {
              surface.Circle(x, static_cast<float>(y + 18 / divisor),
                             static_cast<float>(0.2 / divisor), ctx.figureColor);
            }
          }
        }
        break;
      case kFringe:
        surface.Circle(x, y, fringeRadius, ctx.figureColor);
        surface.LineStep(0, size);
        break;
      case kGradient: {
        const int i = NearestInt16(t * 100.0);
        ctx.figureColor = GradientColor(ctx, gradient, i);
        surface.SetFillColor(ctx.figureColor);
        surface.Circle(x, y, beadRadius, ctx.figureColor);
        break;
      }
      case kPlain:
        surface.Circle(x, y, beadRadius, ctx.figureColor);
        break;
    }
  }

  switch (variant) {
    case kFringe:
      surface.Circle(ctx.toX, ctx.toY, fringeRadius, ctx.figureColor);
      break;
    case kGradient:
      ctx.figureColor = GradientColor(ctx, gradient, 100);
      surface.SetFillColor(ctx.figureColor);
      surface.Circle(ctx.toX, ctx.toY, beadRadius, ctx.figureColor);
      break;
    default:
      surface.Circle(ctx.toX, ctx.toY, beadRadius, ctx.figureColor);
      break;
  }
}

}  // namespace orvi
