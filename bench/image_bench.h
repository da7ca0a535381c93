// SPDX-License-Identifier: MIT
// Figure benchmarks on the image surface: one whole figure per iteration at the
// sizes of real screens, with the engine's font set as it sets it.
#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <vector>

#include "bench_support.h"
#include "toolkit/image_surface.h"
#include "toolkit/symbol_font.h"

namespace orvi::bench {

struct BenchFigure {
  int kind;
  int fromX, fromY, toX, toY;
  std::vector<double> draws;  // exactly one figure's draws, replayed every iteration
};

// range(0) x range(1) pixels; range(2) 1 for antialiased lines.
inline void DrawFigureOnImage(benchmark::State& state, const BenchFigure& figure) {
  const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const bool aa = state.range(2) != 0;
  ImageSurface surface(size, 96.0, aa ? Antialiasing::On : Antialiasing::Off);
  surface.SetBackColor(Rgb(255, 255, 255));
  surface.SetFontName(kSymbolFaceName);
  const FigureContext ctx =
      PathFigure(figure.fromX, figure.fromY, figure.toX, figure.toY, Rgb(200, 90, 30));
  CyclingRandom random(figure.draws);
  CurveControls curve{};
  for (auto _ : state) {
    DrawOneFigure(surface, figure.kind, ctx, 1, random, curve);
    benchmark::DoNotOptimize(surface.image().constBits());
  }
  state.SetLabel(aa ? "antialiased" : "aliased");
}

// Full HD and 4K, aliased as the program draws.
inline void ScreenSizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080, 0})->Args({3840, 2160, 0})->Unit(benchmark::kMicrosecond);
}

// The same sizes, aliased and antialiased, to weigh what smoothing would cost.
inline void ScreenSizesBothWays(benchmark::internal::Benchmark* b) {
  for (int aa : {0, 1}) b->Args({1920, 1080, aa})->Args({3840, 2160, aa});
  b->Unit(benchmark::kMicrosecond);
}

// The image surface needs a GUI application for its fonts; no display is used.
inline int RunImageBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace orvi::bench
