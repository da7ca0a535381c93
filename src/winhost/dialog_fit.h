// SPDX-License-Identifier: MIT
// The settings dialog at a density: its font, its frame, and its controls
// measured with that font and fitted to what their texts need, each from its
// place in twips, grown and moved right or down off the others, never left or up.
#pragma once

#include "rules/layout_fit.h"
#include "win32/windows_api.h"

namespace orvi {

// Twips to pixels at a number of dots per inch (1440 twips to the inch), to the
// nearest pixel: every place and size of the dialog goes through here.
int DialogPixels(int twips, int dotsPerInch);

// The dialog's font at a density; the caller deletes it.
HFONT CreateDialogFont(int dotsPerInch);

// The window rectangle for a client rectangle r at a density.
void AdjustFrame(RECT& r, DWORD style, DWORD exStyle, int dpi);

// The dialog manager would scale the dialog by its dialog units when the density
// changes; this dialog lays itself out in twips instead.
void KeepDialogManagerScalingOff(HWND dialog);

// Sets font on the dialog's controls and places them, the Clear Screen frame's
// first, then the dialog's own. Returns the client area that holds them.
Box FitDialogControls(HWND dialog, HFONT font, int dotsPerInch);

}  // namespace orvi
