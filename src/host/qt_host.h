// SPDX-License-Identifier: MIT
// The host on Qt's windows, from a parsed command line to the end of its mode: the
// settings dialog, the full-screen saver, the previews and XScreenSaver's hacks.
// Its windows go to the X server, or to wherever Qt's platform was set before.
#pragma once

#include <functional>

#include "engine/engine.h"
#include "rules/command_line.h"

namespace orvi {

enum class QtWindows {
  // The X server at DISPLAY, even where Qt would pick Wayland by itself; a
  // platform asked for by name in QT_QPA_PLATFORM stays. The display is checked
  // first, since Qt aborts without one.
  OnX11,
  // Wherever QT_QPA_PLATFORM, set by the caller, puts them.
  AsChosen,
};

// Another saver in place of the one on Qt's windows, run with the program's
// services; its exit status.
using SaverInPlace = std::function<int(EngineServices&)>;

// The exit status; the windows and the application object are gone when it
// returns. argv is the program's, for the application object.
int RunQtHost(const StartCommand& command, QtWindows windows, char** argv,
              const SaverInPlace& saver = {});

}  // namespace orvi
