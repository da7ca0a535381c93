// SPDX-License-Identifier: MIT
// The program as one of XScreenSaver's hacks: it draws into the window the daemon
// (or its settings program's preview) names, handles no input, leaves the cursor
// and the system alone, and ends on SIGTERM or when that window is destroyed.
#pragma once

#include "engine/engine.h"
#include "rules/hack_options.h"

namespace orvi {

// The exit status: 0 after a clean end, 2 when the window cannot be used.
// services.store is used as given: wrap the user's store in an OverrideStore first.
int RunHack(const HackOptions& options, EngineServices& services);

}  // namespace orvi
