// SPDX-License-Identifier: MIT
// Kind 8: a cubic Bezier curve from the from-point to the to-point, bent toward
// two random grid points; drawn plain, as a garland of equal sections that all
// bend toward the same two points, or as a fringe of short vertical ticks.
#include <cmath>
#include <cstdlib>

#include "engine/selection.h"
#include "figures/bezier.h"
#include "figures/kinds.h"

namespace orvi {

namespace {

enum Variant : std::int16_t { kPlain = 1, kGarland = 2, kFringe = 3 };

// t runs 0.01, 0.02, ... in single precision, which reaches 0.9999993 before it
// reaches 1: 100 samples.
template <typename Sample>
void SampleCurve(Sample sample) {
  for (float t = static_cast<float>(0.01); t < 1; t = static_cast<float>(t + 0.01)) sample(t);
}

}  // namespace

void SweepCurve(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                FigureServices& services) {
  RandomSource& random = services.random;
  CurveControls& curve = services.curve;

  std::int16_t v = static_cast<std::int16_t>(1 + std::floor(random.Next() * 3));
  if (v == kGarland && ctx.distance < 30) v = kPlain;
  // Drawn in every variant, though only the fringe uses it.
  const float tick = static_cast<float>((7 + std::floor(random.Next() * 7)) / scaleDivisor);

  SetCurveEnds(curve, ctx);

  float sections = 1;
  if (v == kGarland) {
    // Below a distance of 120 the product is negative and this gives one section.
    sections = static_cast<float>(2 + std::floor(random.Next() * (ctx.distance - 120) / 120));
    curve.ControlX[3] = static_cast<float>(ctx.fromX + (ctx.toX - ctx.fromX) / double{sections});
    curve.ControlY[3] = static_cast<float>(ctx.fromY + (ctx.toY - ctx.fromY) / double{sections});
  }

  DrawInnerControlPoints(curve, random);

  surface.SetDrawWidth(v == kFringe ? 1.0f : static_cast<float>(3.0 / scaleDivisor));
  surface.SetCurrentX(ctx.fromX);
  surface.SetCurrentY(ctx.fromY);

  auto stroke = [&](float t) { surface.LineTo(BezierX(curve, t), BezierY(curve, t)); };
  switch (v) {
    case kPlain:
      SampleCurve(stroke);
      surface.LineTo(ctx.toX, ctx.toY);
      break;
    case kGarland: {
      SampleCurve(stroke);
      surface.LineTo(curve.ControlX[3], curve.ControlY[3]);
      const int more = static_cast<int>(sections) - 1;
      for (int section = 0; section < more; ++section) {
        curve.ControlX[0] = curve.ControlX[3];
        curve.ControlY[0] = curve.ControlY[3];
        curve.ControlX[3] = curve.ControlX[3] + (ctx.toX - ctx.fromX) / sections;
        curve.ControlY[3] = curve.ControlY[3] + (ctx.toY - ctx.fromY) / sections;
        SampleCurve(stroke);
        surface.LineTo(curve.ControlX[3], curve.ControlY[3]);
      }
      break;
    }
    case kFringe:
      SampleCurve([&](float t) {
        surface.SetCurrentX(BezierX(curve, t));
        surface.SetCurrentY(BezierY(curve, t));
        surface.LineStep(0, tick);
      });
      surface.SetCurrentX(curve.ControlX[3]);
      surface.SetCurrentY(curve.ControlY[3]);
      surface.LineStep(0, tick);
      break;
  }
}

}  // namespace orvi
