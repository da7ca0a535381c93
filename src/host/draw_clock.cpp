// SPDX-License-Identifier: MIT
#include "host/draw_clock.h"

#include <ctime>

namespace orvi {

// Starts the span after the inner yield returns, so yielding is not counted; another yield before
// a wait discards the span already open.
void DrawClock::Yield() {
  inner_.Yield();
  since_ = Clock::now();
}

void DrawClock::WaitForEvents(std::uint32_t timeoutMs) {
  inner_.WaitForEvents(timeoutMs);
  since_ = Clock::now();
}

void DrawClock::EndSpan() {
  if (!since_) return;
  drawing_ += Clock::now() - *since_;
  since_.reset();
}

// Ends the span first, keeping the next observer and the printing out of the total.
void DrawClock::OnWait(std::int32_t delayMs) {
  EndSpan();
  if (next_) next_->OnWait(delayMs);
  ++figures_;
  // Testing reportEvery_ before the modulo prevents a division by zero.
  if (!out_ || reportEvery_ <= 0 || figures_ % static_cast<std::uint64_t>(reportEvery_) != 0) {
    return;
  }
  using std::chrono::duration_cast;
  using std::chrono::microseconds;
  const auto cpuUs = static_cast<long long>(std::clock() * (1e6 / CLOCKS_PER_SEC));
  std::fprintf(out_, "draw-clock figures=%llu draw_us=%lld cpu_us=%lld\n",
               static_cast<unsigned long long>(figures_),
               static_cast<long long>(duration_cast<microseconds>(drawing_).count()), cpuUs);
  std::fflush(out_);
}

}  // namespace orvi
