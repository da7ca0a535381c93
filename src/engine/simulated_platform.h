// SPDX-License-Identifier: MIT
// A platform with a simulated clock and a window that lives for a set number of
// figures, for tools and tests that run the engine without a display. Drawing takes
// no time; a wait ends exactly when its delay has passed.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/engine.h"
#include "engine/platform.h"

namespace orvi {

class SimulatedPlatform : public EnginePlatform {
 public:
  // The window exists until `figures` figures are complete, each with its wait and
  // the yield after it.
  SimulatedPlatform(std::uint64_t figures, std::uint32_t tick0 = 0, std::uint64_t seed = 1)
      : figures_(figures), tick_(tick0), seed_(seed) {}

  // Call as each figure begins drawing.
  void FigureStarted() {
    ++started_;
    tick_ += drawTime_;
  }
  // Runs inside every yield (a test's stand-in for an event handler).
  void SetYieldHandler(std::function<void()> handler) { onYield_ = std::move(handler); }
  // Ends the window's life now, as a handler closing it would.
  void CloseWindow() { open_ = false; }
  // Time a figure takes to draw, added as each figure begins.
  void SetDrawTime(std::uint32_t ms) { drawTime_ = ms; }

  std::uint32_t TickCount() override { return tick_; }
  bool IsWindow(WindowHandle) override { return open_; }
  // What a host's event loop does between steps, simulated: one pass over pending
  // events, and a wait for events bounded by a timeout (nothing comes: it times out).
  virtual void Yield();
  virtual void WaitForEvents(std::uint32_t timeoutMs) { tick_ += timeoutMs; }
  std::uint64_t ClockSeed() override { return seed_; }

  std::uint64_t FiguresStarted() const { return started_; }
  void AdvanceClock(std::uint32_t ms) { tick_ += ms; }

 private:
  std::uint64_t figures_;
  std::uint32_t tick_;
  std::uint64_t seed_;
  std::uint64_t started_ = 0;
  std::uint32_t drawTime_ = 0;
  bool open_ = true;
  std::function<void()> onYield_;
};

// Tells the platform as each figure begins, so that the window lives for its count
// of figures: the observer of a run that has no other.
class FigureStartCounter final : public EngineObserver {
 public:
  explicit FigureStartCounter(SimulatedPlatform& platform) : platform_(platform) {}
  void OnFigure(int, int, const FigureContext&) override { platform_.FigureStarted(); }

 private:
  SimulatedPlatform& platform_;
};

// Runs a fresh drawing on `surface` in one blocking loop on the simulated clock until
// the window is gone: a yield after the set-up, after each figure's wait and before
// each clear, and a wait until each next step is due that checks the window as it
// begins and each time it wakes. `services.platform` is `platform`.
RunSummary RunSimulated(Surface& surface, std::int16_t scaleDivisor, EngineServices& services,
                        SimulatedPlatform& platform);

}  // namespace orvi
