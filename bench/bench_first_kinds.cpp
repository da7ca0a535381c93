// Straight strokes and open rings on the image surface, with and without
// antialiasing, at full HD and 4K. The worst cases: the longest diagonal at the
// widest pen, and the largest ring.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "bench_support.h"
#include "toolkit/image_surface.h"

namespace {

using orvi::bench::CyclingRandom;

void DrawKind(benchmark::State& state, int kind, orvi::FigureContext ctx,
              std::vector<double> draws) {
  const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto aa = state.range(2) ? orvi::Antialiasing::On : orvi::Antialiasing::Off;
  orvi::ImageSurface surface(size, 96.0, aa);
  CyclingRandom random(std::move(draws));
  orvi::CurveControls curve{};
  for (auto _ : state) {
    orvi::bench::DrawOneFigure(surface, kind, ctx, 1, random, curve);
    benchmark::DoNotOptimize(surface.image().constBits());
  }
  state.SetLabel(aa == orvi::Antialiasing::On ? "antialiased" : "aliased");
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int aa : {0, 1}) {
    b->Args({1920, 1080, aa});
    b->Args({3840, 2160, aa});
  }
  b->Unit(benchmark::kMicrosecond);
}

// The widest pen (6 px) along the longest diagonal.
BENCHMARK_CAPTURE(DrawKind, stroke_diagonal_wide, 1,
                  orvi::bench::PathContext(0, 0, 470, 470, 0x3366cc), {0.99})
    ->Apply(Sizes);
// One-pixel dashed stroke.
BENCHMARK_CAPTURE(DrawKind, stroke_diagonal_dashed, 1,
                  orvi::bench::PathContext(0, 0, 470, 470, 0x3366cc), {0.0, 0.3})
    ->Apply(Sizes);
// The largest ring, 7 px pen.
BENCHMARK_CAPTURE(DrawKind, ring_largest, 6, orvi::bench::PathContext(0, 0, 470, 470, 0x33cc66),
                  {0.99})
    ->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
