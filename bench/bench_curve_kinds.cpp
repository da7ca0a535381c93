// SPDX-License-Identifier: MIT
// Sweeping curve, leaf vine and beaded curve, one whole figure per iteration on
// the image surface at full HD and 4K. These are the heaviest figures: hundreds of
// Bezier evaluations each, and the garland, the leaves and the pendants multiply
// the pieces and discs drawn.
#include <benchmark/benchmark.h>

#include <vector>

#include "image_bench.h"

namespace orvi::bench {
namespace {

// The figure's own draws, then the inner control points (115, 355) and (425, 20):
// a wide S across the canvas.
std::vector<double> Curve(std::vector<double> head) {
  head.insert(head.end(), {0.25, 0.75, 0.9, 0.05});
  return head;
}

// 101 pieces of a three-pixel pen.
void BM_SweepCurvePlain(benchmark::State& s) {
  DrawFigureOnImage(s, {8, 40, 420, 415, 75, Curve({0.1, 0.5})});
}
// Six sections corner to corner: 606 pieces.
void BM_SweepCurveGarlandWorst(benchmark::State& s) {
  DrawFigureOnImage(s, {8, 0, 0, 470, 470, Curve({0.5, 0.5, 0.999})});
}
// 101 ticks of thirteen units.
void BM_SweepCurveFringe(benchmark::State& s) {
  DrawFigureOnImage(s, {8, 40, 420, 415, 75, Curve({0.9, 0.99})});
}

std::vector<double> LeafDraws(double style) {
  std::vector<double> d = Curve({style, 0.3, 0.6, 0.9});
  for (int i = 0; i < 41; ++i) d.push_back(i % 7 == 0 ? 23.5 / 141 : 0.5);
  return d;
}
// 41 leaves of 14 pieces and a dot each, three-pixel pen.
void BM_LeafVineFixedReach(benchmark::State& s) {
  DrawFigureOnImage(s, {11, 40, 420, 415, 75, LeafDraws(0.2)});
}
// Leaves as long as the step: the longest leaves on the longest path.
void BM_LeafVineStepReachWorst(benchmark::State& s) {
  DrawFigureOnImage(s, {11, 0, 0, 470, 470, LeafDraws(0.7)});
}

// 102 beads and 151 pendant discs.
void BM_BeadedCurvePendantWorst(benchmark::State& s) {
  DrawFigureOnImage(s, {12, 0, 0, 470, 470, Curve({0.1})});
}
// 102 beads and 101 threads.
void BM_BeadedCurveFringe(benchmark::State& s) {
  DrawFigureOnImage(s, {12, 40, 420, 415, 75, Curve({0.3})});
}
// 102 beads, each with its own fill colour.
void BM_BeadedCurveGradient(benchmark::State& s) {
  DrawFigureOnImage(s, {12, 40, 420, 415, 75, Curve({0.6, 0.1, 0.5, 0.9})});
}
void BM_BeadedCurvePlain(benchmark::State& s) {
  DrawFigureOnImage(s, {12, 40, 420, 415, 75, Curve({0.9})});
}

BENCHMARK(BM_SweepCurvePlain)->Apply(ScreenSizes);
BENCHMARK(BM_SweepCurveGarlandWorst)->Apply(ScreenSizes);
BENCHMARK(BM_SweepCurveFringe)->Apply(ScreenSizes);
BENCHMARK(BM_LeafVineFixedReach)->Apply(ScreenSizes);
BENCHMARK(BM_LeafVineStepReachWorst)->Apply(ScreenSizes);
BENCHMARK(BM_BeadedCurvePendantWorst)->Apply(ScreenSizes);
BENCHMARK(BM_BeadedCurveFringe)->Apply(ScreenSizes);
BENCHMARK(BM_BeadedCurveGradient)->Apply(ScreenSizes);
BENCHMARK(BM_BeadedCurvePlain)->Apply(ScreenSizes);

}  // namespace
}  // namespace orvi::bench

int main(int argc, char** argv) { return orvi::bench::RunImageBenchmarks(argc, argv); }
