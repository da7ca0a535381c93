// SPDX-License-Identifier: MIT
// A display panel for the dialog's tests: found or not, with a placement or
// none, and every enabling and disabling noted in order.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "rules/dialog_placement.h"

namespace orvi {

class FakePanel final : public PanelWindows {
 public:
  WindowHandle found = 0;
  std::optional<Placement> placement;
  std::vector<std::pair<WindowHandle, bool>> enables;
  WindowHandle FindPanel() override { return found; }
  std::optional<Placement> PlacementOf(WindowHandle) override { return placement; }
  void Enable(WindowHandle window, bool enabled) override { enables.emplace_back(window, enabled); }
};

}  // namespace orvi
