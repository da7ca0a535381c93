// SPDX-License-Identifier: MIT
#include "toolkit/x11_screen_saver.h"

// Qt's headers go first: Xlib defines macros (Bool, Status) that break them.
#include "toolkit/x11_xcb.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
// clang-format on

namespace orvi {

void SuspendServerScreenSaver(bool suspend) {
  auto* x = ToolkitX11();
  Display* display = x ? x->display() : nullptr;
  if (!display) return;
  int event = 0, error = 0;
  if (!XScreenSaverQueryExtension(display, &event, &error)) return;
  XScreenSaverSuspend(display, suspend ? True : False);
  XFlush(display);
}

}  // namespace orvi
