// SPDX-License-Identifier: MIT
// What the engine needs from the system it runs on. The host's own event loop calls
// the engine's steps, so the engine never waits for or handles an event itself.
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
  // A seed taken from the clock.
  virtual std::uint64_t ClockSeed() = 0;
};

}  // namespace orvi
