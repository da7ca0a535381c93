// Glyph trails, arrowhead trails and hatch rows on the image surface, with and
// without antialiasing, at full HD and 4K. The worst cases run along the longest
// diagonal: the smallest glyphs (the most of them), the widest arrowhead pen, and
// hatch strokes running up-left (the longest strokes) in the many-coloured variant.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "bench_support.h"
#include "toolkit/image_surface.h"
#include "toolkit/symbol_font.h"

namespace {

using orvi::bench::CyclingRandom;
using orvi::bench::PathContext;

void DrawKind(benchmark::State& state, int kind, orvi::FigureContext ctx,
              std::vector<double> draws) {
  const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto aa = state.range(2) ? orvi::Antialiasing::On : orvi::Antialiasing::Off;
  orvi::ImageSurface surface(size, 96.0, aa);
  surface.SetFontName(orvi::kSymbolFaceName);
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

// Many-coloured hatch over `strokes` strokes: the variant draw, then three colour
// draws per stroke, so that every figure starts the list afresh.
std::vector<double> ManyColoured(int strokes) {
  std::vector<double> draws{15.5 / 23};
  for (int i = 0; i < 3 * strokes; ++i) draws.push_back((i % 31) / 31.0);
  return draws;
}

// Size 22, the six-pointed star, on an ordinary path.
BENCHMARK_CAPTURE(DrawKind, glyph_typical, 7, PathContext(100, 200, 300, 260, 0x3366cc), {0.5, 0.5})
    ->Apply(Sizes);
// Size 14 along the longest diagonal: the most glyphs a figure prints.
BENCHMARK_CAPTURE(DrawKind, glyph_diagonal_smallest, 7, PathContext(0, 0, 470, 470, 0x3366cc),
                  {0.0, 2.5 / 6})
    ->Apply(Sizes);
BENCHMARK_CAPTURE(DrawKind, arrowhead_typical, 9, PathContext(100, 200, 300, 260, 0xcc6633), {0.5})
    ->Apply(Sizes);
// The widest pen (10 px) along the longest diagonal.
BENCHMARK_CAPTURE(DrawKind, arrowhead_diagonal_wide, 9, PathContext(0, 0, 470, 470, 0xcc6633),
                  {0.99})
    ->Apply(Sizes);
BENCHMARK_CAPTURE(DrawKind, hatch_typical, 10, PathContext(100, 200, 300, 260, 0x66cc33), {0.0})
    ->Apply(Sizes);
// 34 strokes of about 78 units each, every one in its own colour.
BENCHMARK_CAPTURE(DrawKind, hatch_diagonal_up_left_coloured, 10,
                  PathContext(470, 470, 0, 0, 0x66cc33), ManyColoured(34))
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
