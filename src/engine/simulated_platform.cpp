// SPDX-License-Identifier: MIT
#include "engine/simulated_platform.h"

namespace orvi {

// Steps a drawing against a simulated clock until its window is gone. Yield runs the handler
// first, then closes the window once enough figures have started, so the figure count relies on
// FigureStarted being called.
void SimulatedPlatform::Yield() {
  if (onYield_) onYield_();
  if (started_ >= figures_) open_ = false;
}

RunSummary RunSimulated(Surface& surface, std::int16_t scaleDivisor, EngineServices& services,
                        SimulatedPlatform& platform) {
  Drawing drawing(surface, scaleDivisor, services);
  drawing.Start();
  platform.Yield();
  for (;;) {
    if (drawing.ClearIsDue()) platform.Yield();
    const StepResult step = drawing.Step();
    if (step.windowGone) break;
    for (;;) {
      if (!drawing.WindowExists()) return drawing.Summary();
      // Read afresh after each wait, since an overriding WaitForEvents may wake early.
      const std::uint32_t left = step.RemainingMs(platform.TickCount());
      if (left == 0) break;
      platform.WaitForEvents(left);
    }
    platform.Yield();
  }
  return drawing.Summary();
}

}  // namespace orvi
