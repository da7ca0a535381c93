// SPDX-License-Identifier: MIT
// The preview inside the control panel's pane: a child window of the pane's
// client size at its top-left corner, the engine on it with divisor 3, until the
// control panel destroys the pane.
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "win32/windows_api.h"

namespace orvi {

// The exit status: 0 once the pane is gone, 2 when the handle names no window
// (reported on the standard error stream; no window is made).
int RunPreview(HINSTANCE instance, std::uint32_t pane, EngineServices& services);

}  // namespace orvi
