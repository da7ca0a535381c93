// SPDX-License-Identifier: MIT
// A Drawing run a step at a time from a window's timer, on the thread's one
// message loop: every step is a WM_TIMER of the window, re-armed for when the
// next one is due, so that input and painting are handled between the steps by
// whatever loop the thread runs (its own, the dialog manager's, a modal one).
#pragma once

#include <optional>

#include "engine/engine.h"
#include "win32/windows_api.h"

namespace orvi {

class TimedDrawing {
 public:
  // The timer is the window's, under this id; the window is usually the one the
  // surface shows on, but need not be.
  static constexpr UINT_PTR kTimerId = 0x0721;

  TimedDrawing(Surface& surface, std::int16_t divisor, EngineServices& services);
  ~TimedDrawing();
  TimedDrawing(const TimedDrawing&) = delete;
  TimedDrawing& operator=(const TimedDrawing&) = delete;

  // Starts the drawing and asks for its first step as soon as the loop is idle.
  // False when the timer could not be set.
  bool Start(HWND timerWindow);
  // For the window's WM_TIMER: true when the timer was this drawing's. Steps when
  // the next figure is due and arms the timer for the one after; stops when the
  // drawing finds its window gone.
  bool OnTimer(HWND window, WPARAM id);
  // No further steps; also when the timer's window is already gone.
  void Stop();

  bool running() const { return timerWindow_ != nullptr; }
  std::uint32_t steps() const { return steps_; }

 private:
  void Arm(std::uint32_t delayMs);

  Drawing drawing_;
  EngineServices& services_;
  HWND timerWindow_ = nullptr;
  std::optional<StepResult> last_;
  std::uint32_t steps_ = 0;
};

}  // namespace orvi
