// SPDX-License-Identifier: MIT
// The preview inside the control panel's pane: a child window of the pane's
// client size at its top-left corner, the figures drawn on it with divisor 3 a
// step at a time from its timer, until the control panel destroys the pane.
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "win32/windows_api.h"

namespace orvi {

// The exit status: 0 once the pane is gone, 2 when the handle names no window
// (reported on the standard error stream; no window is made).
int RunPreview(HINSTANCE instance, std::uint32_t pane, EngineServices& services);

// The window procedure of a picture that shows a GdiSurface, the pane's and the
// dialog's: the surface's address is in GWLP_USERDATA, from the creation
// parameter or set by the window's maker. The surface outlives the window and
// learns when it goes.
LRESULT CALLBACK SurfacePictureProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

// Registers a window class of such pictures under the name given, with that
// procedure or one that passes every message on to it.
void RegisterSurfacePictureClass(HINSTANCE instance, const wchar_t* name,
                                 WNDPROC proc = SurfacePictureProc);

}  // namespace orvi
