// SPDX-License-Identifier: MIT
// The draw time of a figure as the saver picks them: the engine on a full-screen
// image surface with the settings bench/perf-table runs the saver with (style 2,
// connected lines, a clear every 60 figures), waits taking no time. Per figure.
#include "engine/simulated_platform.h"
#include "image_bench.h"
#include "settings/memory_store.h"
#include "settings/settings.h"

namespace orvi::bench {
namespace {

void FigureMix(benchmark::State& state) {
  constexpr int kFigures = 600;
  const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  ImageSurface surface(size);
  surface.SetHwnd(1);
  std::uint64_t seed = 1;
  for (auto _ : state) {
    SimulatedPlatform platform(kFigures, 0, seed++);
    MemoryStore store;
    for (auto [key, text] : {std::pair{"Speed", "9"},
                             {"Background", "0"},
                             {"Connected", "1"},
                             {"ClearFreq", "60"},
                             {"Style", "2"}}) {
      store.Set(kAppName, kSectionName, key, text);
    }
    ModuleState module{};
    Mt64Random random;
    CurveControls curve{};
    FigureStartCounter counter(platform);
    EngineServices services{platform, store, module, random, curve, StandardFigures(), &counter};
    benchmark::DoNotOptimize(RunSimulated(surface, 1, services, platform));
  }
  state.counters["figure_time"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kFigures),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(FigureMix)->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvi::bench

int main(int argc, char** argv) { return orvi::bench::RunImageBenchmarks(argc, argv); }
