// SPDX-License-Identifier: MIT
#include "win32/timed_drawing.h"

#include <algorithm>

namespace orvi {

TimedDrawing::TimedDrawing(Surface& surface, std::int16_t divisor, EngineServices& services)
    : drawing_(surface, divisor, services), services_(services) {}

TimedDrawing::~TimedDrawing() { Stop(); }

bool TimedDrawing::Start(HWND timerWindow) {
  Stop();
  drawing_.Start();
  timerWindow_ = timerWindow;
  last_.reset();
  // The first figure is due at once; the timer still lets the loop paint the
  // background first, as WM_TIMER comes only when nothing else is waiting.
  if (SetTimer(timerWindow_, kTimerId, USER_TIMER_MINIMUM, nullptr) == 0) {
    timerWindow_ = nullptr;
    return false;
  }
  return true;
}

void TimedDrawing::Arm(std::uint32_t delayMs) {
  // SetTimer with the same id replaces the one set before. The system rounds
  // shorter times up to its minimum anyway.
  const UINT ms =
      static_cast<UINT>(std::clamp<std::uint32_t>(delayMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
  if (SetTimer(timerWindow_, kTimerId, ms, nullptr) == 0) Stop();
}

bool TimedDrawing::OnTimer(HWND window, WPARAM id) {
  if (id != kTimerId || window != timerWindow_ || !timerWindow_) return false;
  if (last_) {
    // A timer may come early by the system's rounding: wait out what is left.
    if (!drawing_.WindowExists()) {
      Stop();
      return true;
    }
    const std::uint32_t left = last_->RemainingMs(services_.platform.TickCount());
    if (left > 0) {
      Arm(left);
      return true;
    }
  }
  const StepResult step = drawing_.Step();
  ++steps_;
  if (step.windowGone) {
    Stop();
    return true;
  }
  last_ = step;
  Arm(step.RemainingMs(services_.platform.TickCount()));
  return true;
}

void TimedDrawing::Stop() {
  if (!timerWindow_) return;
  if (IsWindow(timerWindow_)) KillTimer(timerWindow_, kTimerId);
  timerWindow_ = nullptr;
}

}  // namespace orvi
