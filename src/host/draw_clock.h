// SPDX-License-Identifier: MIT
// A clock of the engine's drawing, for measuring what the rest of a run costs
// beside it (bench/perf-table builds the program with ORVI_DRAW_CLOCK for it; the
// program as shipped has none). It stands between the engine and its platform and
// watches the engine's steps: drawing runs from the end of a yield or a wait to
// the next figure's wait (a clear, which follows a yield, counts with the figure
// after it), and the clock adds up its wall time, which is the drawing thread's
// own time while it draws. Every `reportEvery` figures it prints
//   draw-clock figures=N draw_us=D cpu_us=C
// with the totals so far and the process's CPU time, so that the drawing's share
// of the CPU follows from any two lines.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/engine.h"

namespace orvi {

class DrawClock final : public EnginePlatform, public EngineObserver {
 public:
  using Clock = std::chrono::steady_clock;

  DrawClock(EnginePlatform& inner, std::FILE* out, int reportEvery = 64)
      : inner_(inner), out_(out), reportEvery_(reportEvery) {}

  // The same services, with this clock between the engine and its platform and
  // before their observer, which it tells all it is told.
  EngineServices Watch(const EngineServices& services) {
    next_ = services.observer;
    return EngineServices{
        *this, services.store, services.state, services.random, services.curve, services.figures,
        this};
  }

  std::uint64_t Figures() const { return figures_; }
  Clock::duration Drawing() const { return drawing_; }

  std::uint32_t TickCount() override { return inner_.TickCount(); }
  bool IsWindow(WindowHandle window) override { return inner_.IsWindow(window); }
  void Yield() override;
  void WaitForEvents(std::uint32_t timeoutMs) override;
  std::uint64_t ClockSeed() override { return inner_.ClockSeed(); }

  void OnStoreWrite(std::string_view key, std::string_view text) override {
    if (next_) next_->OnStoreWrite(key, text);
  }
  void OnSlotKinds(const SlotKindTable& kinds) override {
    if (next_) next_->OnSlotKinds(kinds);
  }
  void OnFigure(int slot, int kind, const FigureContext& ctx) override {
    if (next_) next_->OnFigure(slot, kind, ctx);
  }
  void OnWait(std::int32_t delayMs) override;

 private:
  void EndSpan();

  EnginePlatform& inner_;
  EngineObserver* next_ = nullptr;
  std::FILE* out_;
  int reportEvery_;
  std::optional<Clock::time_point> since_;
  std::uint64_t figures_ = 0;
  Clock::duration drawing_{};
};

}  // namespace orvi
