// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace orvi {

// The icon of every window of the program: the same picture as the installed
// theme icon and the Windows icon, built into the program so that a window has
// it wherever the program was started from.
QIcon ProgramIcon();

// The window icon and the desktop entry's name, which docks and task switchers
// use to find the entry (on Wayland the window's application id). Call once the
// application object exists.
void SetProgramIdentity();

}  // namespace orvi
