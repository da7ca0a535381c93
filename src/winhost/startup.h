// SPDX-License-Identifier: MIT
// Main for orvi.scr: the switch the system starts a screen saver with, the
// single-instance rules by window title, and the four modes on Win32.
#pragma once

#include <string>

#include "win32/windows_api.h"

namespace orvi {

// arguments: the command line after the module's own name. The exit status.
int ScreenSaverMain(HINSTANCE instance, const std::string& arguments);

}  // namespace orvi
