// Bead row, box chain, scallop dots and zigzag stroke, one whole figure per
// iteration on the image surface at full HD and 4K, typical paths and the worst
// case of each: the longest diagonal of the grid with the smallest marks.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <vector>

#include "bench_support.h"
#include "toolkit/image_surface.h"

namespace orvi::bench {
namespace {

struct BenchFigure {
  int kind;
  int fromX, fromY, toX, toY;
  std::vector<double> draws;  // exactly one figure's draws, replayed every iteration
};

void DrawFigure(benchmark::State& state, const BenchFigure& figure) {
  ImageSurface surface(QSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  surface.SetBackColor(Rgb(255, 255, 255));
  const FigureContext ctx =
      PathContext(figure.fromX, figure.fromY, figure.toX, figure.toY, Rgb(200, 90, 30));
  CyclingRandom random(figure.draws);
  CurveControls curve;
  for (auto _ : state) {
    DrawOneFigure(surface, figure.kind, ctx, 1, random, curve);
    benchmark::DoNotOptimize(surface.image().constBits());
  }
}

// The longest path of the grid.
constexpr int kFar = 470;

// Radius 2: 134 beads.
void BM_BeadRowWorst(benchmark::State& s) { DrawFigure(s, {2, 0, 0, kFar, kFar, {0.0}}); }
// Radius 7 with inner discs: 39 beads, two discs each.
void BM_BeadRowInnerDiscs(benchmark::State& s) {
  DrawFigure(s, {2, 0, 0, kFar, kFar, {0.5, 17.5 / 23, 0.1, 0.5, 0.9}});
}
void BM_BeadRowShaded(benchmark::State& s) {
  DrawFigure(s, {2, 40, 60, 400, 300, {0.99, 1.5 / 23, 0.1, 0.5, 0.9}});
}
// 29 boxes, each with an inset box.
void BM_BoxChainWorst(benchmark::State& s) {
  DrawFigure(s, {3, 0, 0, kFar, kFar, {27.5 / 95, 0.5, 0.1, 0.5, 0.9}});
}
void BM_BoxChainShaded(benchmark::State& s) {
  DrawFigure(s, {3, 40, 60, 400, 300, {10.5 / 95, 0.75, 0.1, 0.5, 0.9}});
}
// 134 dots.
void BM_ScallopDotsWorst(benchmark::State& s) { DrawFigure(s, {4, 0, 0, kFar, kFar, {0.0}}); }
void BM_ScallopDotsTypical(benchmark::State& s) { DrawFigure(s, {4, 40, 60, 400, 300, {0.0}}); }
// 133 segments of a three-pixel pen.
void BM_ZigzagStrokeWorst(benchmark::State& s) { DrawFigure(s, {5, 0, 0, kFar, kFar, {0.0}}); }
void BM_ZigzagStrokeTypical(benchmark::State& s) { DrawFigure(s, {5, 40, 60, 400, 300, {0.0}}); }

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_BeadRowWorst)->Apply(Sizes);
BENCHMARK(BM_BeadRowInnerDiscs)->Apply(Sizes);
BENCHMARK(BM_BeadRowShaded)->Apply(Sizes);
BENCHMARK(BM_BoxChainWorst)->Apply(Sizes);
BENCHMARK(BM_BoxChainShaded)->Apply(Sizes);
BENCHMARK(BM_ScallopDotsWorst)->Apply(Sizes);
BENCHMARK(BM_ScallopDotsTypical)->Apply(Sizes);
BENCHMARK(BM_ZigzagStrokeWorst)->Apply(Sizes);
BENCHMARK(BM_ZigzagStrokeTypical)->Apply(Sizes);

}  // namespace
}  // namespace orvi::bench

// The image surface needs a GUI application for its fonts; no display is used.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
