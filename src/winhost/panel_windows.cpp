// SPDX-License-Identifier: MIT
#include "winhost/panel_windows.h"

#include <string>

#include "rules/titles.h"
#include "win32/end_guard.h"
#include "win32/win32_platform.h"

namespace orvi {

namespace {

constexpr char kPanelTitle2[] = "Screen Saver Settings";

// The panel the dialog keeps disabled, for the ways out that pass no handler of
// the dialog.
HWND g_disabledPanel = nullptr;

void EnableDisabledPanel() {
  if (g_disabledPanel) EnableWindow(g_disabledPanel, TRUE);
  g_disabledPanel = nullptr;
}

using PanelGuard = EndGuard<EnableDisabledPanel>;

}  // namespace

WindowHandle Win32PanelWindows::FindPanel() {
  // The window the system named on the command line, whatever its title's language.
  if (given_ && IsWindow(given_)) return FromHwnd(given_);
  HWND found = FindWindowA(nullptr, std::string(kPanelTitle).c_str());
  if (!found) found = FindWindowA(nullptr, kPanelTitle2);
  return FromHwnd(found);
}

std::optional<PanelWindows::Placement> Win32PanelWindows::PlacementOf(WindowHandle window) {
  WINDOWPLACEMENT wp{};
  wp.length = 44;  // the structure's size, as the call checks it
  static_assert(sizeof(WINDOWPLACEMENT) == 44);
  if (!GetWindowPlacement(ToHwnd(window), &wp)) return std::nullopt;
  Placement p;
  p.normal = {wp.rcNormalPosition.left, wp.rcNormalPosition.top, wp.rcNormalPosition.right,
              wp.rcNormalPosition.bottom};
  p.captionHeight = GetSystemMetrics(SM_CYCAPTION);
  return p;
}

void Win32PanelWindows::Enable(WindowHandle window, bool enabled) {
  EnableWindow(ToHwnd(window), enabled ? TRUE : FALSE);
}

void GuardDisabledPanel(HWND panel) {
  g_disabledPanel = panel;
  PanelGuard::Install();
}

void ReleasePanelGuard() {
  g_disabledPanel = nullptr;
  PanelGuard::Release();
}

}  // namespace orvi
