// Shared pieces of the drawing benchmarks: a figure record for a path, a random
// source that replays a fixed list of draws forever, and one figure drawn on a
// surface as the engine would draw it.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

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

inline FigureContext PathContext(int fromX, int fromY, int toX, int toY, Color color) {
  FigureContext ctx{};
  ctx.fromX = static_cast<std::int16_t>(fromX);
  ctx.fromY = static_cast<std::int16_t>(fromY);
  ctx.toX = static_cast<std::int16_t>(toX);
  ctx.toY = static_cast<std::int16_t>(toY);
  ctx.figureRed = static_cast<std::int16_t>(RedOf(color));
  ctx.figureGreen = static_cast<std::int16_t>(GreenOf(color));
  ctx.figureBlue = static_cast<std::int16_t>(BlueOf(color));
  ctx.figureColor = color;
  ComputePathGeometry(ctx);
  return ctx;
}

// The engine's reset before a figure, then the kind itself.
inline void DrawOneFigure(Surface& surface, int kind, FigureContext ctx, std::int16_t divisor,
                          RandomSource& random, CurveControls& curve) {
  surface.SetDrawWidth(1);
  surface.SetDrawStyle(DrawStyle::Solid);
  surface.SetForeColor(ctx.figureColor);
  surface.SetFillStyle(FillStyle::Solid);
  surface.SetFillColor(ctx.figureColor);
  FigureServices services{random, curve};
  StandardFigures()[static_cast<std::size_t>(kind - 1)](surface, ctx, divisor, services);
}

}  // namespace orvi::bench
