// SPDX-License-Identifier: MIT
#include "host/draw_clock.h"

#include <ctime>

namespace orvi {

// Measures a drawing step by reading the calling thread's CPU clock before and after it, so time
// spent waiting or in other threads is not counted.
std::chrono::nanoseconds ThreadCpuTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

StepResult DrawClock::Step(orvi::Drawing& drawing) {
  const std::chrono::nanoseconds before = ThreadCpuTime();
  const StepResult step = drawing.Step();
  if (step.windowGone) return step;
  drawing_ += ThreadCpuTime() - before;
  ++figures_;
  Report();
  return step;
}

void DrawClock::Report() {
  // With the default of 64, lines come at figures 64, 128 and so on. The test for zero must
  // precede the remainder, which would otherwise divide by it.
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
