// SPDX-License-Identifier: MIT
// The settings in force while the program runs: one instance, read by the engine as
// it draws and changed at once by the dialog's controls.
#pragma once

#include <cstdint>

namespace orvi {

struct ModuleState {
  std::int32_t FigureDelay = 0;   // ms from the start of one figure to the next
  std::int32_t CurrentStyle = 0;  // 1 to 4
  bool RandomStyle = false;
  bool ConnectedLines = false;
  std::int16_t ClearAfter = 0;  // 0 = never, else 10 to 320
  bool BlackBackground = false;
};

// 57 + (15 - speed)^3 milliseconds.
constexpr std::int32_t DelayForSpeed(int speed) {
  return 57 + (15 - speed) * (15 - speed) * (15 - speed);
}

}  // namespace orvi
