// SPDX-License-Identifier: MIT
// Shared pieces of the drawing benchmarks: a random source that replays a fixed
// list of draws forever, and one figure drawn on a surface as the engine draws it.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/figure.h"
#include "engine/selection.h"
#include "figures/figure_table.h"

namespace orvi::bench {

class CyclingRandom final : public RandomSource {
 public:
  explicit CyclingRandom(std::vector<double> draws) : draws_(std::move(draws)) {}
  double Next() override {
    const double r = draws_[next_];
    next_ = (next_ + 1) % draws_.size();
    return r;
  }
  void Seed(std::uint64_t) override { next_ = 0; }

 private:
  std::vector<double> draws_;
  std::size_t next_ = 0;
};

// The engine's reset before a figure, then the kind itself.
inline void DrawOneFigure(Surface& surface, int kind, FigureContext ctx, std::int16_t divisor,
                          RandomSource& random, CurveControls& curve) {
  ResetSurfaceForFigure(surface, ctx.figureColor);
  FigureServices services{random, curve};
  StandardFigures()[static_cast<std::size_t>(kind - 1)](surface, ctx, divisor, services);
}

}  // namespace orvi::bench
