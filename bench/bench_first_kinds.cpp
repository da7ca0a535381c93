// SPDX-License-Identifier: MIT
// Straight strokes and open rings on the image surface, with and without
// antialiasing, at full HD and 4K. The worst cases: the longest diagonal at the
// widest pen, and the largest ring.
#include "image_bench.h"

namespace orvi::bench {
namespace {

// The widest pen (6 px) along the longest diagonal.
BENCHMARK_CAPTURE(DrawFigureOnImage, stroke_diagonal_wide, BenchFigure{1, 0, 0, 470, 470, {0.99}})
    ->Apply(ScreenSizesBothWays);
// One-pixel dashed stroke.
BENCHMARK_CAPTURE(DrawFigureOnImage, stroke_diagonal_dashed,
                  BenchFigure{1, 0, 0, 470, 470, {0.0, 0.3}})
    ->Apply(ScreenSizesBothWays);
// The largest ring, 7 px pen.
BENCHMARK_CAPTURE(DrawFigureOnImage, ring_largest, BenchFigure{6, 0, 0, 470, 470, {0.99}})
    ->Apply(ScreenSizesBothWays);

}  // namespace
}  // namespace orvi::bench

int main(int argc, char** argv) { return orvi::bench::RunImageBenchmarks(argc, argv); }
