// SPDX-License-Identifier: MIT
// Bead row, box chain, scallop dots and zigzag stroke, one whole figure per
// iteration on the image surface at full HD and 4K, typical paths and the worst
// case of each: the longest diagonal of the grid with the smallest marks.
#include <benchmark/benchmark.h>

#include <vector>

#include "image_bench.h"

namespace orvi::bench {
namespace {

// The longest path of the grid.
constexpr int kFar = 470;

// Radius 2: 134 beads.
void BM_BeadRowWorst(benchmark::State& s) { DrawFigureOnImage(s, {2, 0, 0, kFar, kFar, {0.0}}); }
// Radius 7 with inner discs: 39 beads, two discs each.
void BM_BeadRowInnerDiscs(benchmark::State& s) {
  DrawFigureOnImage(s, {2, 0, 0, kFar, kFar, {0.5, 17.5 / 23, 0.1, 0.5, 0.9}});
}
void BM_BeadRowShaded(benchmark::State& s) {
  DrawFigureOnImage(s, {2, 40, 60, 400, 300, {0.99, 1.5 / 23, 0.1, 0.5, 0.9}});
}
// 29 boxes, each with an inset box.
void BM_BoxChainWorst(benchmark::State& s) {
  DrawFigureOnImage(s, {3, 0, 0, kFar, kFar, {27.5 / 95, 0.5, 0.1, 0.5, 0.9}});
}
void BM_BoxChainShaded(benchmark::State& s) {
  DrawFigureOnImage(s, {3, 40, 60, 400, 300, {10.5 / 95, 0.75, 0.1, 0.5, 0.9}});
}
// 134 dots.
void BM_ScallopDotsWorst(benchmark::State& s) {
  DrawFigureOnImage(s, {4, 0, 0, kFar, kFar, {0.0}});
}
void BM_ScallopDotsTypical(benchmark::State& s) {
  DrawFigureOnImage(s, {4, 40, 60, 400, 300, {0.0}});
}
// 133 segments of a three-pixel pen.
void BM_ZigzagStrokeWorst(benchmark::State& s) {
  DrawFigureOnImage(s, {5, 0, 0, kFar, kFar, {0.0}});
}
void BM_ZigzagStrokeTypical(benchmark::State& s) {
  DrawFigureOnImage(s, {5, 40, 60, 400, 300, {0.0}});
}

BENCHMARK(BM_BeadRowWorst)->Apply(ScreenSizes);
BENCHMARK(BM_BeadRowInnerDiscs)->Apply(ScreenSizes);
BENCHMARK(BM_BeadRowShaded)->Apply(ScreenSizes);
BENCHMARK(BM_BoxChainWorst)->Apply(ScreenSizes);
BENCHMARK(BM_BoxChainShaded)->Apply(ScreenSizes);
BENCHMARK(BM_ScallopDotsWorst)->Apply(ScreenSizes);
BENCHMARK(BM_ScallopDotsTypical)->Apply(ScreenSizes);
BENCHMARK(BM_ZigzagStrokeWorst)->Apply(ScreenSizes);
BENCHMARK(BM_ZigzagStrokeTypical)->Apply(ScreenSizes);

}  // namespace
}  // namespace orvi::bench

int main(int argc, char** argv) { return orvi::bench::RunImageBenchmarks(argc, argv); }
