// SPDX-License-Identifier: MIT
#include "win32/win32_platform.h"

namespace orvi {

bool PumpPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

// The counter wraps after 49.7 days; the engine compares ticks by unsigned
// difference, which stays right across the wrap.
std::uint32_t Win32EnginePlatform::TickCount() { return GetTickCount(); }

bool Win32EnginePlatform::IsWindow(WindowHandle window) {
  return window != 0 && ::IsWindow(ToHwnd(window)) != FALSE;
}

void Win32EnginePlatform::Yield() {
  if (!PumpPendingMessages()) quitSeen_ = true;
}

void Win32EnginePlatform::WaitForEvents(std::uint32_t timeoutMs) {
  // Once WM_QUIT is pending every wait would end at once: sleep out the time instead.
  if (quitSeen_) {
    Sleep(timeoutMs);
    return;
  }
  // MWMO_INPUTAVAILABLE: messages already in the queue end the wait too, not only
  // those that arrive after it began.
  MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  Yield();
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
