// SPDX-License-Identifier: MIT
// What the engine needs from the system it runs on.
#pragma once

#include <cstdint>

#include "engine/types.h"

namespace orvi {

class EnginePlatform {
 public:
  virtual ~EnginePlatform() = default;
  // Milliseconds of a monotonic clock, wrapping at 2^32.
  virtual std::uint32_t TickCount() = 0;
  virtual bool IsWindow(WindowHandle window) = 0;
  // Runs the handlers of every pending event once.
  virtual void Yield() = 0;
  // Blocks until an event arrives or at most timeoutMs pass, and handles what came.
  virtual void WaitForEvents(std::uint32_t timeoutMs) = 0;
  // A seed taken from the clock.
  virtual std::uint64_t ClockSeed() = 0;
};

}  // namespace orvi
