// SPDX-License-Identifier: MIT
// Idleness from the Wayland compositor: ext-idle-notify-v1 where it offers it,
// else org_kde_kwin_idle. Both already honour the compositor's idle inhibitors
// (a video player's surface on screen keeps the session from going idle).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "idle/idle_source.h"

namespace orvi {

// The source on the compositor WAYLAND_DISPLAY names; nothing, with a line for
// the user in why, when there is none or it offers neither protocol.
std::unique_ptr<IdleSource> OpenWaylandIdle(std::chrono::seconds wait, std::string& why);

}  // namespace orvi
