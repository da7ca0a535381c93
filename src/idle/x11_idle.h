// SPDX-License-Identifier: MIT
// Idleness from the X server's own screen-saver timer (the MIT-SCREEN-SAVER
// extension), set to the watcher's wait. The server counts the time without
// input, starts again at a reset of its screen saver and never runs out while a
// client has suspended it (a video player), so the watcher sleeps on the
// connection until the server says the wait has passed.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "idle/idle_source.h"

namespace orvi {

// The source on the display DISPLAY names; nothing, with a line for the user in
// why, when there is no display or it lacks the extension.
std::unique_ptr<IdleSource> OpenX11Idle(std::chrono::seconds wait, std::string& why);

// Whether XScreenSaver's own daemon runs on the display DISPLAY names: the one
// that would start its own screen saver beside ours.
bool XScreenSaverDaemonRuns();

}  // namespace orvi
