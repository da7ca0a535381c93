// SPDX-License-Identifier: MIT
#include "win32/win32_platform.h"

namespace orvi {

// The counter wraps after 49.7 days; the engine compares ticks by unsigned
// difference, which stays right across the wrap.
std::uint32_t Win32EnginePlatform::TickCount() { return GetTickCount(); }

bool Win32EnginePlatform::IsWindow(WindowHandle window) {
  return window != 0 && ::IsWindow(ToHwnd(window)) != FALSE;
}

std::uint64_t Win32EnginePlatform::ClockSeed() {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::uint64_t wall = (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
  return wall ^ (static_cast<std::uint64_t>(counter.QuadPart) << 17) ^ GetCurrentProcessId();
}

}  // namespace orvi
