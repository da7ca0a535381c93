// SPDX-License-Identifier: MIT
// Cubic Bezier evaluation over the curve control points that the curve figures
// share. The arithmetic is fixed to the bit: the curve figures' loop counts and
// pixel positions depend on it.
#pragma once

#include <cstdint>

#include "engine/figure_context.h"
#include "engine/random.h"

namespace orvi {

// 2 * 3 * ... * n, and 1 for any n <= 1.
std::int32_t Factorial(std::int16_t n);

// n! / i! / (n - i)! * t^i * (1 - t)^(n - i): the divisions in that order, the
// powers and products in double, one rounding to single at the end. t^0 is 1,
// also for t = 0.
float Bernstein(std::int16_t i, std::int16_t n, float t);

// The sum over i = 0..3 of Bernstein(i, 3, t) * Control[i], kept in single
// precision term by term.
float BezierX(const CurveControls& curve, float t);
float BezierY(const CurveControls& curve, float t);

// The curve's ends: P0 at the from-point, P3 at the to-point.
void SetCurveEnds(CurveControls& curve, const FigureContext& ctx);

// The inner control points: P1 anywhere on the grid, then P2, drawn again until it
// is at least 10 units from P1 along one axis at least.
void DrawInnerControlPoints(CurveControls& curve, RandomSource& random);

}  // namespace orvi
