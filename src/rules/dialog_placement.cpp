// SPDX-License-Identifier: MIT
#include "rules/dialog_placement.h"

#include <algorithm>
#include <cmath>

namespace orvi {

int PixelsFromTwips(int twips) {
  // The division is done in double because a whole-number division would cut off: 29 twips are
  // 1.93 pixels and give 2, not 1.
  return static_cast<int>(std::nearbyint(static_cast<double>(twips) / kTwipsPerPixel));
}

TwipPoint DialogPositionOverPanel(const PanelPlacementInput& in) {
  // Both panel edges are scaled to twips before the dialog's width is taken off. A panel from 100
  // to 500 pixels at 15 twips and a dialog of 4500 twips give (9000 - 4500) / 2 = 2250, which is
  // pixel 150.
  const double centredLeft =
      (static_cast<double>(in.panel.left + in.panel.right) * in.twipsPerPixelX - in.dialogWidth) /
      2;
  const double belowCaption =
      static_cast<double>(in.captionHeight + in.panel.top + 35) * in.twipsPerPixelY;
  int left = static_cast<int>(std::nearbyint(centredLeft));
  int top = static_cast<int>(std::nearbyint(belowCaption));
  // Pulled back from the far edges first, so that a dialog larger than the screen
  // still keeps its caption and close box on it.
  if (left + in.dialogWidth > in.screenWidth) left = in.screenWidth - in.dialogWidth;
  if (top + in.dialogHeight > in.screenHeight) top = in.screenHeight - in.dialogHeight;
  // A dialog of 12000 twips on a screen of 9000 was pulled back to -3000; this returns it to 0 and
  // lets the right edge hang over.
  left = std::max(left, 0);
  top = std::max(top, 0);
  return {left, top};
}

DialogOnScreen DialogOnScreenInPixels(int dialogWidth, int dialogHeight, int screenWidth,
                                      int screenHeight, double twipsPerPixel) {
  // The scale may be fractional: at 7.5 twips per pixel, 101 pixels are 757.5 twips and become
  // 758. PixelsOf turns that back into 101.
  const auto twips = [twipsPerPixel](int pixels) {
    return static_cast<int>(std::nearbyint(pixels * twipsPerPixel));
  };
  DialogOnScreen d;
  d.dialogWidth = twips(dialogWidth);
  d.dialogHeight = twips(dialogHeight);
  d.screenWidth = twips(screenWidth);
  d.screenHeight = twips(screenHeight);
  d.twipsPerPixelX = d.twipsPerPixelY = twipsPerPixel;
  return d;
}

// Needs the same nonzero scale the place was computed with, or the dialog lands elsewhere.
PixelPoint PixelsOf(TwipPoint place, double twipsPerPixel) {
  const auto pixels = [twipsPerPixel](int twips) {
    return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
  };
  return {pixels(place.left), pixels(place.top)};
}

// Without a panel the result stays empty and nothing is disabled. With one, panelDisabled is set
// even if place is empty, so a caller must not judge by place whether the panel has to be enabled
// again.
PanelOutcome TakePlaceOverPanel(PanelWindows& windows, const DialogOnScreen& dialog) {
  PanelOutcome out;
  out.panel = windows.FindPanel();
  if (!out.panel) return out;
  if (const auto placement = windows.PlacementOf(out.panel)) {
    PanelPlacementInput in;
    in.panel = placement->normal;
    in.captionHeight = placement->captionHeight;
    // The panel's pixels are converted at the dialog's scale, so both must be measured in the same
    // pixels.
    in.twipsPerPixelX = dialog.twipsPerPixelX;
    in.twipsPerPixelY = dialog.twipsPerPixelY;
    in.dialogWidth = dialog.dialogWidth;
    in.dialogHeight = dialog.dialogHeight;
    in.screenWidth = dialog.screenWidth;
    in.screenHeight = dialog.screenHeight;
    out.place = DialogPositionOverPanel(in);
  }
  windows.Enable(out.panel, false);
  out.panelDisabled = true;
  return out;
}

}  // namespace orvi
