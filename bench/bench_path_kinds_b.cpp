// SPDX-License-Identifier: MIT
// Glyph trails, arrowhead trails and hatch rows on the image surface, with and
// without antialiasing, at full HD and 4K. The worst cases run along the longest
// diagonal: the smallest glyphs (the most of them), the widest arrowhead pen, and
// hatch strokes running up-left (the longest strokes) in the many-coloured variant.
#include "image_bench.h"

namespace orvi::bench {
namespace {

// Many-coloured hatch over `strokes` strokes: the variant draw, then three colour
// draws per stroke, so that every figure starts the list afresh.
std::vector<double> ManyColoured(int strokes) {
  std::vector<double> draws{15.5 / 23};
  for (int i = 0; i < 3 * strokes; ++i) draws.push_back((i % 31) / 31.0);
  return draws;
}

// Size 22, the six-pointed star, on an ordinary path.
BENCHMARK_CAPTURE(DrawFigureOnImage, glyph_typical, BenchFigure{7, 100, 200, 300, 260, {0.5, 0.5}})
    ->Apply(ScreenSizesBothWays);
// Size 14 along the longest diagonal: the most glyphs a figure prints.
BENCHMARK_CAPTURE(DrawFigureOnImage, glyph_diagonal_smallest,
                  BenchFigure{7, 0, 0, 470, 470, {0.0, 2.5 / 6}})
    ->Apply(ScreenSizesBothWays);
BENCHMARK_CAPTURE(DrawFigureOnImage, arrowhead_typical, BenchFigure{9, 100, 200, 300, 260, {0.5}})
    ->Apply(ScreenSizesBothWays);
// The widest pen (10 px) along the longest diagonal.
BENCHMARK_CAPTURE(DrawFigureOnImage, arrowhead_diagonal_wide,
                  BenchFigure{9, 0, 0, 470, 470, {0.99}})
    ->Apply(ScreenSizesBothWays);
BENCHMARK_CAPTURE(DrawFigureOnImage, hatch_typical, BenchFigure{10, 100, 200, 300, 260, {0.0}})
    ->Apply(ScreenSizesBothWays);
// 34 strokes of about 78 units each, every one in its own colour.
BENCHMARK_CAPTURE(DrawFigureOnImage, hatch_diagonal_up_left_coloured,
                  BenchFigure{10, 470, 470, 0, 0, ManyColoured(34)})
    ->Apply(ScreenSizesBothWays);

}  // namespace
}  // namespace orvi::bench

int main(int argc, char** argv) { return orvi::bench::RunImageBenchmarks(argc, argv); }
