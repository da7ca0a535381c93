// SPDX-License-Identifier: MIT
// Where the settings dialog goes on the screen: its twip geometry turned into
// pixels, and its place over the display control panel it belongs to.
#pragma once

namespace orvi {

// The dialog is laid out in twips at this many per logical pixel, so that it keeps
// its look on a high-density screen.
inline constexpr int kTwipsPerPixel = 15;

// A twip length in logical pixels, to the nearest pixel (halves to even).
int PixelsFromTwips(int twips);

struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct PanelPlacementInput {
  PixelRect panel;        // the panel's normal position, in pixels
  int captionHeight = 0;  // pixels
  double twipsPerPixelX = kTwipsPerPixel;
  double twipsPerPixelY = kTwipsPerPixel;
  int dialogWidth = 0, dialogHeight = 0;  // twips, frame included
  int screenWidth = 0, screenHeight = 0;  // twips
};

struct TwipPoint {
  int left = 0, top = 0;
};

// Centred across the panel, just below its caption, and kept on the screen.
TwipPoint DialogPositionOverPanel(const PanelPlacementInput& in);

}  // namespace orvi
