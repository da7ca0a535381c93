// SPDX-License-Identifier: MIT
// The display control panel on Win32: finding it, reading its place, disabling
// it while the settings dialog is open, and the guards that enable it again when
// the program ends by a way that passes no handler of the dialog.
#pragma once

#include <optional>

#include "rules/dialog_placement.h"
#include "win32/windows_api.h"

namespace orvi {

// The panel on the desktop: the window the command line names (/c:HWND), else
// the one titled "Display Properties", or "Screen Saver Settings" as current
// versions of Windows title it.
class Win32PanelWindows final : public PanelWindows {
 public:
  explicit Win32PanelWindows(HWND given = nullptr) : given_(given) {}
  WindowHandle FindPanel() override;
  std::optional<Placement> PlacementOf(WindowHandle window) override;
  void Enable(WindowHandle window, bool enabled) override;

 private:
  HWND given_;
};

// While the dialog keeps the panel disabled, a crash or a terminate must not leave it
// disabled for good: these install the handlers that enable it, and remove them.
void GuardDisabledPanel(HWND panel);
void ReleasePanelGuard();

}  // namespace orvi
