// SPDX-License-Identifier: MIT
// The engine's own cost per figure: choosing, pacing and dispatch on a surface that
// records nothing, so that only the loop itself is measured.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/simulated_platform.h"
#include "figures/figure_table.h"
#include "settings/memory_store.h"
#include "trace/recording_surface.h"

namespace {

void NothingDrawn(orvi::Surface&, orvi::FigureContext&, std::int16_t, orvi::FigureServices&) {}

// Per figure: the loop with figures that draw nothing, then with every kind drawing
// into a recording surface whose lines are dropped.
void EngineLoop(benchmark::State& state, bool drawKinds) {
  constexpr int kFigures = 1000;
  orvi::FigureTable empty{};
  empty.fill(NothingDrawn);
  std::uint64_t seed = 1;
  for (auto _ : state) {
    orvi::SimulatedPlatform platform(kFigures, 0, seed++);
    orvi::MemoryStore store;
    orvi::ModuleState module{};
    orvi::Mt64Random random;
    orvi::CurveControls curve{};
    orvi::FigureStartCounter counter(platform);
    orvi::RecordingSurface surface(
        [](const std::string& line) { benchmark::DoNotOptimize(line.data()); });
    surface.SetHwnd(1);
    orvi::EngineServices s{platform, store, module,
                           random,   curve, drawKinds ? orvi::StandardFigures() : empty,
                           &counter};
    benchmark::DoNotOptimize(orvi::RunSimulated(surface, 1, s, platform));
  }
  state.SetItemsProcessed(state.iterations() * kFigures);
  state.counters["ns_per_figure"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kFigures),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(EngineLoop, loop_only, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EngineLoop, all_kinds_recorded, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
