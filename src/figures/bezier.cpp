// SPDX-License-Identifier: MIT
#include "figures/bezier.h"

#include <array>
#include <cstdlib>

#include "engine/selection.h"

namespace orvi {

namespace {

// x^k by repeated multiplication from 1: x^0 is 1 for every x, and for a single
// x and k <= 3 the only rounding is the last product's, so the result is the
// exact power rounded once to double.
double Power(double x, int k) {
  double p = 1.0;
  for (int j = 0; j < k; ++j) p *= x;
  return p;
}

float Bezier(const std::array<float, 4>& control, float t) {
  float sum = 0.0f;
  for (std::int16_t i = 0; i <= 3; ++i) {
    sum = sum + Bernstein(i, 3, t) * control[static_cast<std::size_t>(i)];
  }
  return sum;
}

}  // namespace

std::int32_t Factorial(std::int16_t n) {
  std::int32_t product = 1;
  for (std::int32_t k = 2; k <= n; ++k) product *= k;
  return product;
}

float Bernstein(std::int16_t i, std::int16_t n, float t) {
  const float rest = 1 - t;  // a single, like t; only the powers go to double
  const double coefficient = static_cast<double>(Factorial(n)) / Factorial(i) /
                             Factorial(static_cast<std::int16_t>(n - i));
  return static_cast<float>(coefficient * Power(t, i) * Power(rest, n - i));
}

float BezierX(const CurveControls& curve, float t) { return Bezier(curve.ControlX, t); }

float BezierY(const CurveControls& curve, float t) { return Bezier(curve.ControlY, t); }

void SetCurveEnds(CurveControls& curve, const FigureContext& ctx) {
  curve.ControlX[0] = ctx.fromX;
  curve.ControlY[0] = ctx.fromY;
  curve.ControlX[3] = ctx.toX;
  curve.ControlY[3] = ctx.toY;
}

void DrawInnerControlPoints(CurveControls& curve, RandomSource& random) {
  curve.ControlX[1] = GridCoordinate(random);
  curve.ControlY[1] = GridCoordinate(random);
  do {
    curve.ControlX[2] = GridCoordinate(random);
    curve.ControlY[2] = GridCoordinate(random);
  } while (std::abs(curve.ControlX[1] - curve.ControlX[2]) < 10 &&
           std::abs(curve.ControlY[1] - curve.ControlY[2]) < 10);
}

}  // namespace orvi
