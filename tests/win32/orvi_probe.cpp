// SPDX-License-Identifier: MIT
// orvi_probe: what the end-to-end tests ask Windows about orvi.scr from outside.
//   orvi_probe active             the system's screen-saver-active flag (0 or 1)
//   orvi_probe set-active 0|1     sets that flag, as the user's setting would
//   orvi_probe crash PID          makes the process crash: a thread of its own
//                                 that starts at an address with nothing there
//   orvi_probe find TITLE         "left top width height pid" of the top-level
//                                 window with that title; status 1 when none
//   orvi_probe foreground         the title of the foreground window
//   orvi_probe titled TITLE       a plain window with that title until closed
//   orvi_probe take-foreground TITLE
//                                 such a window that shows itself, takes the
//                                 foreground and prints "ready" when it has it
//   orvi_probe set-mode W H       changes the primary display's resolution, as
//                                 the display settings do; status 1 when refused
//   orvi_probe post TITLE MSG WPARAM
//                                 posts the message (numbers) to that window
//   orvi_probe pane W H PROGRAM   a window with a W x H client area that starts
//                                 "PROGRAM /p <its handle>", checks the child the
//                                 program puts in it, destroys the window and
//                                 reports how soon the program ended
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

LRESULT CALLBACK TitledProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(w, msg, wp, lp);
}

HWND MakeWindow(const wchar_t* title, int clientW, int clientH, bool show) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = TitledProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = L"OrviProbe";
  RegisterClassW(&wc);
  RECT r{0, 0, clientW, clientH};
  AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
  HWND w =
      CreateWindowExW(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW, 50, 50, r.right - r.left,
                      r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
  if (w && show) ShowWindow(w, SW_SHOWNOACTIVATE);
  return w;
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

std::wstring Widen(const char* s) {
  std::wstring w;
  for (; *s; ++s) w += static_cast<wchar_t>(static_cast<unsigned char>(*s));
  return w;
}

// Makes the process use the window system's driver, as a program with windows
// does: under Wine the screen saver flag then follows the X server's own, as it
// does for orvi.scr.
void UseWindowDriver() {
  if (HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr)) {
    DestroyWindow(w);
  }
}

int Active() {
  UseWindowDriver();
  BOOL active = FALSE;
  SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  std::printf("%d\n", active ? 1 : 0);
  return 0;
}

int SetActive(const char* value) {
  UseWindowDriver();
  const UINT active = std::strcmp(value, "1") == 0 ? 1 : 0;
  return SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, active, nullptr, 0) ? 0 : 1;
}

int Crash(const char* pid) {
  HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(std::atol(pid)));
  if (!process) return 1;
  // An access violation in the process's own thread: its unhandled-exception filter runs.
  auto* nowhere = reinterpret_cast<LPTHREAD_START_ROUTINE>(std::uintptr_t{0x10});
  HANDLE thread = CreateRemoteThread(process, nullptr, 0, nowhere, nullptr, 0, nullptr);
  const bool made = thread != nullptr;
  if (thread) CloseHandle(thread);
  CloseHandle(process);
  return made ? 0 : 1;
}

int Foreground() {
  wchar_t title[256] = {};
  GetWindowTextW(GetForegroundWindow(), title, 256);
  std::printf("%ls\n", title);
  return 0;
}

int Find(const char* title) {
  HWND w = FindWindowA(nullptr, title);
  if (!w) return 1;
  RECT r{};
  GetWindowRect(w, &r);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  std::printf("%ld %ld %ld %ld %lu\n", r.left, r.top, r.right - r.left, r.bottom - r.top, pid);
  return 0;
}

int Titled(const char* title) {
  HWND w = MakeWindow(Widen(title).c_str(), 300, 200, true);
  if (!w) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

int TakeForeground(const char* title) {
  HWND w = MakeWindow(Widen(title).c_str(), 300, 200, false);
  if (!w) return 1;
  ShowWindow(w, SW_SHOW);
  SetForegroundWindow(w);
  for (DWORD start = GetTickCount(); GetForegroundWindow() != w;) {
    if (GetTickCount() - start > 10000) return 1;
    Pump();
    Sleep(20);
  }
  std::printf("ready\n");
  std::fflush(stdout);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

int Post(const char* title, const char* msg, const char* wp) {
  HWND w = FindWindowA(nullptr, title);
  if (!w) return 1;
  const auto message = static_cast<UINT>(std::strtoul(msg, nullptr, 0));
  const auto wparam = static_cast<WPARAM>(std::strtoul(wp, nullptr, 0));
  return PostMessageW(w, message, wparam, 0) ? 0 : 1;
}

int SetMode(int width, int height) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  const LONG result = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
  if (result != DISP_CHANGE_SUCCESSFUL) std::printf("refused: %ld\n", result);
  return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}

int Pane(int width, int height, const char* program) {
  HWND pane = MakeWindow(L"Preview pane", width, height, true);
  if (!pane) return 1;
  const unsigned long handle = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(pane));
  std::wstring command = L"\"" + Widen(program) + L"\" /p " + std::to_wstring(handle);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    std::printf("cannot start %s\n", program);
    return 1;
  }
  // The child appears once the program has started.
  HWND child = nullptr;
  for (DWORD start = GetTickCount(); GetTickCount() - start < 30000;) {
    Pump();
    child = GetWindow(pane, GW_CHILD);
    if (child || WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
    MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 20, QS_ALLINPUT);
  }
  int failures = 0;
  if (!child) {
    std::printf("no child window in the pane\n");
    failures++;
  } else {
    RECT r{};
    GetClientRect(child, &r);
    RECT outer{};
    GetWindowRect(child, &outer);
    POINT at{outer.left, outer.top};
    ScreenToClient(pane, &at);
    DWORD pid = 0;
    GetWindowThreadProcessId(child, &pid);
    std::printf("child %ldx%ld at %ld,%ld parent %s pid %s\n", r.right, r.bottom, at.x, at.y,
                GetParent(child) == pane ? "pane" : "other",
                pid == pi.dwProcessId ? "program" : "other");
    failures += r.right != width || r.bottom != height || at.x != 0 || at.y != 0 ||
                GetParent(child) != pane || pid != pi.dwProcessId;
  }
  // Let the program draw for a moment's worth of messages, then take the pane away.
  Pump();
  const DWORD destroyed = GetTickCount();
  DestroyWindow(pane);
  DWORD waited = WaitForSingleObject(pi.hProcess, 20000);
  const DWORD after = GetTickCount() - destroyed;
  DWORD status = 0;
  GetExitCodeProcess(pi.hProcess, &status);
  if (waited != WAIT_OBJECT_0) {
    std::printf("the program still runs 20 s after the pane went\n");
    TerminateProcess(pi.hProcess, 1);
    failures++;
  } else {
    std::printf("ended %lu ms after the pane went, status %lu\n", after, status);
    failures += status != 0 || after > 1000;
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "active") return Active();
  if (what == "set-active" && argc == 3) return SetActive(argv[2]);
  if (what == "crash" && argc == 3) return Crash(argv[2]);
  if (what == "find" && argc == 3) return Find(argv[2]);
  if (what == "foreground") return Foreground();
  if (what == "titled" && argc == 3) return Titled(argv[2]);
  if (what == "take-foreground" && argc == 3) return TakeForeground(argv[2]);
  if (what == "set-mode" && argc == 4) return SetMode(std::atoi(argv[2]), std::atoi(argv[3]));
  if (what == "post" && argc == 5) return Post(argv[2], argv[3], argv[4]);
  if (what == "pane" && argc == 5) return Pane(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
  std::fprintf(stderr,
               "usage: orvi_probe active | set-active 0|1 | crash PID | find TITLE | foreground |"
               " titled TITLE | take-foreground TITLE | set-mode W H | post TITLE MSG WPARAM |"
               " pane W H PROGRAM\n");
  return 2;
}
