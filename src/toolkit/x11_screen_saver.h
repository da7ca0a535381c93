// SPDX-License-Identifier: MIT
// The X server's own screen saver, which must not start over the program's.
#pragma once

namespace orvi {

// While suspended, the X server's own screen saver and power saving stay off; the
// server ends the suspension by itself should this client vanish. Nothing happens
// where there is no X11 display.
void SuspendServerScreenSaver(bool suspend);

}  // namespace orvi
