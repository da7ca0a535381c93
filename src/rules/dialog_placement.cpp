// SPDX-License-Identifier: MIT
#include "rules/dialog_placement.h"

#include <algorithm>
#include <cmath>

namespace orvi {

int PixelsFromTwips(int twips) {
  return static_cast<int>(std::nearbyint(static_cast<double>(twips) / kTwipsPerPixel));
}

TwipPoint DialogPositionOverPanel(const PanelPlacementInput& in) {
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
  left = std::max(left, 0);
  top = std::max(top, 0);
  return {left, top};
}

}  // namespace orvi
