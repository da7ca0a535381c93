// SPDX-License-Identifier: MIT
// The settings dialog's shared layout and placement rules, printed for the
// end-to-end tests that compare them with a dialog on the screen.
//   dialog_rules layout TWIPS_PER_PIXEL
//       each control's place as drawn, in pixels: "NAME LEFT TOP WIDTH HEIGHT",
//       followed by "in-frame" for those placed relative to the Clear Screen
//       frame; then "client WIDTH HEIGHT"
//   dialog_rules place PANEL_LEFT PANEL_TOP PANEL_RIGHT PANEL_BOTTOM CAPTION
//                      DIALOG_WIDTH DIALOG_HEIGHT SCREEN_WIDTH SCREEN_HEIGHT
//       where the dialog goes over a panel at 15 twips to the pixel, every
//       figure in pixels: "LEFT,TOP"
// Exit status 2 for a wrong command line.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "rules/dialog_layout.h"
#include "rules/dialog_placement.h"

namespace {

using namespace orvi;

std::optional<long> Whole(const char* text) {
  errno = 0;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || n < -1000000 || n > 1000000) return std::nullopt;
  return n;
}

int Usage() {
  std::fputs(
      "usage: dialog_rules layout TWIPS_PER_PIXEL\n"
      "       dialog_rules place PANEL_LEFT PANEL_TOP PANEL_RIGHT PANEL_BOTTOM CAPTION\n"
      "                          DIALOG_WIDTH DIALOG_HEIGHT SCREEN_WIDTH SCREEN_HEIGHT\n",
      stderr);
  return 2;
}

int Layout(int twipsPerPixel) {
  const auto px = [twipsPerPixel](int twips) {
    return static_cast<long>(std::nearbyint(static_cast<double>(twips) / twipsPerPixel));
  };
  for (const dialog_layout::NamedPlace& p : dialog_layout::kPlaces) {
    std::printf("%.*s %ld %ld %ld %ld%s\n", static_cast<int>(p.name.size()), p.name.data(),
                px(p.rect.left), px(p.rect.top), px(p.rect.width), px(p.rect.height),
                p.inFrame ? " in-frame" : "");
  }
  std::printf("client %ld %ld\n", px(dialog_layout::kClientWidth),
              px(dialog_layout::kClientHeight));
  return 0;
}

// One panel, at the placement given.
class GivenPanel final : public PanelWindows {
 public:
  explicit GivenPanel(Placement placement) : placement_(placement) {}
  WindowHandle FindPanel() override { return 1; }
  std::optional<Placement> PlacementOf(WindowHandle) override { return placement_; }
  void Enable(WindowHandle, bool) override {}

 private:
  Placement placement_;
};

int Place(char** args) {
  int n[9];
  for (int k = 0; k < 9; ++k) {
    const auto v = Whole(args[k]);
    if (!v) return Usage();
    n[k] = static_cast<int>(*v);
  }
  GivenPanel panel({{n[0], n[1], n[2], n[3]}, n[4]});
  const PanelOutcome outcome =
      TakePlaceOverPanel(panel, DialogOnScreenInPixels(n[5], n[6], n[7], n[8]));
  if (!outcome.place) return 1;
  const PixelPoint place = PixelsOf(*outcome.place);
  std::printf("%d,%d\n", place.left, place.top);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "layout") == 0) {
    const auto per = Whole(argv[2]);
    if (!per || *per < 1 || *per > 1440) return Usage();
    return Layout(static_cast<int>(*per));
  }
  if (argc == 11 && std::strcmp(argv[1], "place") == 0) return Place(argv + 2);
  return Usage();
}
