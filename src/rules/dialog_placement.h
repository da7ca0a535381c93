// SPDX-License-Identifier: MIT
// Where the settings dialog goes on the screen: its twip geometry turned into
// pixels, and its place over the display control panel it belongs to.
#pragma once

#include <optional>

#include "engine/types.h"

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

// The window the dialog is placed over and disables while it is open.
class PanelWindows {
 public:
  struct Placement {
    PixelRect normal;       // the normal position, in pixels
    int captionHeight = 0;  // pixels
  };
  virtual ~PanelWindows() = default;
  // The top-level window titled kPanelTitle, or 0.
  virtual WindowHandle FindPanel() = 0;
  virtual std::optional<Placement> PlacementOf(WindowHandle window) = 0;
  virtual void Enable(WindowHandle window, bool enabled) = 0;
};

// The dialog on its screen, for taking its place over the panel.
struct DialogOnScreen {
  int dialogWidth = 0, dialogHeight = 0;  // twips, frame included
  int screenWidth = 0, screenHeight = 0;  // twips
  double twipsPerPixelX = kTwipsPerPixel;
  double twipsPerPixelY = kTwipsPerPixel;
};

// A dialog and its screen measured in pixels, at twipsPerPixel both ways: their
// sizes in twips, each to the nearest.
DialogOnScreen DialogOnScreenInPixels(int dialogWidth, int dialogHeight, int screenWidth,
                                      int screenHeight, double twipsPerPixel = kTwipsPerPixel);

struct PixelPoint {
  int left = 0, top = 0;
};
// A place in twips as pixels at twipsPerPixel, to the nearest (halves to even).
PixelPoint PixelsOf(TwipPoint place, double twipsPerPixel = kTwipsPerPixel);

struct PanelOutcome {
  WindowHandle panel = 0;          // the panel found, or 0
  bool panelDisabled = false;      // the dialog must enable it again as it goes
  std::optional<TwipPoint> place;  // where the dialog goes; none keeps it home
};

// Finds the panel; when its placement can be read, the dialog's place over it;
// and disables it, also when its placement could not be read.
PanelOutcome TakePlaceOverPanel(PanelWindows& windows, const DialogOnScreen& dialog);

// A desktop without such a panel: the dialog keeps its own place.
class NoPanelWindows final : public PanelWindows {
 public:
  WindowHandle FindPanel() override { return 0; }
  std::optional<Placement> PlacementOf(WindowHandle) override { return std::nullopt; }
  void Enable(WindowHandle, bool) override {}
};

}  // namespace orvi
