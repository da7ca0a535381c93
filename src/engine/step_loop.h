// SPDX-License-Identifier: MIT
// A drawing's steps run as one blocking loop over a platform that can yield to pending
// events and wait for them: how the tools run the engine on a simulated clock.
#pragma once

#include <cstdint>

#include "engine/engine.h"

namespace orvi {

// Runs until the window is gone: a yield after the set-up, after each figure's wait and
// before each clear, and a wait until each next step is due that checks the window as
// it begins and each time it wakes. `Loop` has Yield(), WaitForEvents(ms) and
// TickCount().
template <class Loop>
RunSummary RunSteps(Drawing& drawing, Loop& loop) {
  drawing.Start();
  loop.Yield();
  for (;;) {
    if (drawing.ClearIsDue()) loop.Yield();
    const StepResult step = drawing.Step();
    if (step.windowGone) break;
    for (;;) {
      if (!drawing.WindowExists()) return drawing.Summary();
      const std::uint32_t left = step.RemainingMs(loop.TickCount());
      if (left == 0) break;
      loop.WaitForEvents(left);
    }
    loop.Yield();
  }
  return drawing.Summary();
}

}  // namespace orvi
