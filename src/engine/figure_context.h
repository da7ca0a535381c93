// SPDX-License-Identifier: MIT
// The per-run record the engine hands to every figure kind, and the curve control
// points that the curve kinds share from figure to figure.
#pragma once

#include <array>
#include <cstdint>

#include "engine/types.h"

namespace orvi {

struct FigureContext {
  std::int16_t fromX = 0, fromY = 0;
  std::int16_t toX = 0, toY = 0;  // after a figure: where the pen was left
  std::int16_t figureRed = 0, figureGreen = 0, figureBlue = 0;
  Color figureColor = 0;
  float distance = 0.0f;
  float slope = 0.0f;  // 0 for a vertical path
  Color accentColor = 0;
  std::int16_t prevRed = 0, prevGreen = 0, prevBlue = 0;
  std::int16_t stepRed = 0, stepGreen = 0, stepBlue = 0;
};

// Cubic Bezier control points P0..P3. They live as long as the program and keep
// their values between figures; each curve figure sets all four before use.
struct CurveControls {
  std::array<float, 4> ControlX{};
  std::array<float, 4> ControlY{};
};

// distance and slope of the path between the record's two points.
void ComputePathGeometry(FigureContext& ctx);

// A record as the engine hands it to a figure: the two points, the figure colour
// and its components, distance and slope; every other field zero.
FigureContext PathFigure(int fromX, int fromY, int toX, int toY, Color color);

}  // namespace orvi
