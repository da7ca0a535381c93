// SPDX-License-Identifier: MIT
#include "host/saver_system.h"

#include "toolkit/x11_desktop.h"

namespace orvi {

void DesktopSaverSystem::SetScreenSaveActive(bool active) { SuspendServerScreenSaver(!active); }

}  // namespace orvi
