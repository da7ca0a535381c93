// SPDX-License-Identifier: MIT
// The engine's platform on Win32: the system's millisecond tick, IsWindow, one pass
// over the thread's pending messages, and a wait that sleeps in
// MsgWaitForMultipleObjects until a message or the deadline, without polling. The
// windows of orvi.scr call neither of the last two: they step their drawings from
// their own message loop (TimedDrawing).
#pragma once

#include "win32/windows_api.h"

#include "engine/platform.h"

namespace orvi {

inline HWND ToHwnd(WindowHandle handle) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
}
inline WindowHandle FromHwnd(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

class Win32EnginePlatform : public EnginePlatform {
 public:
  std::uint32_t TickCount() override;
  bool IsWindow(WindowHandle window) override;
  std::uint64_t ClockSeed() override;
};

}  // namespace orvi
