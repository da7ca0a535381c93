// SPDX-License-Identifier: MIT
// The same figures on any surface: one figure of each kind, drawn again and again
// with the same draws, timed with the steady clock. Both surface benchmarks use it
// (the GDI one runs under Wine, where Google Benchmark is not built), so that
// their figures can be set side by side.
#pragma once

#include <array>
#include <chrono>
#include <cstdio>

#include "engine/engine.h"
#include "engine/figure_context.h"
#include "engine/symbol_glyphs.h"
#include "figures/figure_table.h"

namespace orvi::bench {

// Microseconds per figure of each kind, 1 to 12.
using KindTimes = std::array<double, 12>;

// Each kind along the same long diagonal, its draws from a generator seeded
// alike every time.
inline double TimeKind(Surface& surface, int kind, std::int16_t divisor, double seconds) {
  using Clock = std::chrono::steady_clock;
  const FigureContext start = PathFigure(20, 30, 450, 420, Rgb(200, 90, 30));
  auto drawOnce = [&] {
    Mt64Random random(static_cast<std::uint64_t>(kind));
    CurveControls curve{};
    FigureServices services{random, curve};
    FigureContext ctx = start;
    ResetSurfaceForFigure(surface, ctx.figureColor);
    StandardFigures()[static_cast<std::size_t>(kind - 1)](surface, ctx, divisor, services);
  };
  for (int i = 0; i < 3; ++i) drawOnce();  // fonts and pens made, caches warm
  long count = 0;
  const auto t0 = Clock::now();
  Clock::duration spent{};
  do {
    drawOnce();
    ++count;
    spent = Clock::now() - t0;
  } while (spent < std::chrono::duration<double>(seconds) || count < 5);
  return std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(count);
}

inline KindTimes TimeAllKinds(Surface& surface, std::int16_t divisor, double seconds) {
  surface.SetFontName(kSymbolFaceName);
  surface.SetBackColor(Rgb(255, 255, 255));
  KindTimes times{};
  for (int kind = 1; kind <= 12; ++kind) {
    times[static_cast<std::size_t>(kind - 1)] = TimeKind(surface, kind, divisor, seconds);
  }
  return times;
}

// One line per kind: "kind <k> <microseconds>".
inline void PrintKindTimes(const KindTimes& times) {
  for (int kind = 1; kind <= 12; ++kind) {
    std::printf("kind %d %.1f\n", kind, times[static_cast<std::size_t>(kind - 1)]);
  }
}

}  // namespace orvi::bench
