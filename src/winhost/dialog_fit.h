// SPDX-License-Identifier: MIT
// The settings dialog's controls measured with its font at the window's density
// and fitted to what their texts need: each from its place in twips, grown and
// moved right or down off the others, never left or up.
#pragma once

#include "rules/layout_fit.h"
#include "win32/windows_api.h"

namespace orvi {

// Twips to pixels at a number of dots per inch (1440 twips to the inch), to the
// nearest pixel: every place and size of the dialog goes through here.
int DialogPixels(int twips, int dotsPerInch);

// Sets font on the dialog's controls and places them, the Clear Screen frame's
// first, then the dialog's own. Returns the client area that holds them.
Box FitDialogControls(HWND dialog, HFONT font, int dotsPerInch);

}  // namespace orvi
