// SPDX-License-Identifier: MIT
// The twelve figure kinds, one procedure each, numbered as the engine dispatches them.
#pragma once

#include "engine/figure.h"

namespace orvi {

// Gives the figure procedures one signature, so that StandardFigures can list them in kind order.
// State passes back through ctx: several kinds move its to-point to where their marks ended, and
// some leave a changed figureColor behind.
void StraightStroke(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                    FigureServices& services);  // 1
void BeadRow(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
             FigureServices& services);  // 2
void BoxChain(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
              FigureServices& services);  // 3
// Ignores the divisor and the services: dots keep radius 2 at every scale, and no random number is
// drawn.
void ScallopDots(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                 FigureServices& services);  // 4
void ZigzagStroke(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                  FigureServices& services);  // 5
void OpenRing(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
              FigureServices& services);  // 6
void GlyphTrail(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                FigureServices& services);  // 7
// A garland moves the end points in services.curve section by section, so they are left describing
// the last one.
void SweepCurve(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                FigureServices& services);  // 8
void ArrowheadTrail(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                    FigureServices& services);  // 9
void HatchRow(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
              FigureServices& services);  // 10
void LeafVine(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
              FigureServices& services);  // 11
// The divisor scales bead radii without rounding: 1.6 becomes 0.8 at a divisor of 2.
void BeadedCurve(Surface& surface, FigureContext& ctx, std::int16_t scaleDivisor,
                 FigureServices& services);  // 12

}  // namespace orvi
