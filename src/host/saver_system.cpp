// SPDX-License-Identifier: MIT
#include "host/saver_system.h"

#include "toolkit/x11_screen_saver.h"

namespace orvi {

// The sense flips: false suspends the server's saver, true ends the suspension.
void QtSaverSystem::SetScreenSaveActive(bool active) { SuspendServerScreenSaver(!active); }

}  // namespace orvi
