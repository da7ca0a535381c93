// SPDX-License-Identifier: MIT
#include "rules/dialog_placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_panel.h"

namespace orvi {
namespace {

// Checks how twips and pixels convert into each other and how a dialog is placed over a panel
// window. The conversion tests pin down the rounding that the placement cases then rely on. The
// table of cases feeds DialogPositionOverPanel directly, while the TakePlaceOverPanel tests go
// through a FakePanel and also look at the enable calls it recorded. Both routes use the same
// dialog and screen constants, so the same panel rectangle must give 2572, 1545 in each.
TEST(PixelsFromTwips, FifteenTwipsToAPixelToTheNearestPixel) {
  EXPECT_EQ(PixelsFromTwips(60), 4);
  EXPECT_EQ(PixelsFromTwips(3795), 253);
  EXPECT_EQ(PixelsFromTwips(305), 20);  // 20.33
  EXPECT_EQ(PixelsFromTwips(22), 1);    // 1.47
  EXPECT_EQ(PixelsFromTwips(23), 2);    // 1.53
  EXPECT_EQ(PixelsFromTwips(0), 0);
}

TEST(DialogOnScreenInPixels, PixelsBecomeTwipsToTheNearestAndBack) {
  // With no scale given, 15 twips to the pixel apply: 257 * 15 = 3855 and 297 * 15 = 4455, the
  // dialog size the placement cases use.
  const DialogOnScreen at96 = DialogOnScreenInPixels(257, 297, 1024, 768);
  EXPECT_EQ(at96.dialogWidth, 3855);
  EXPECT_EQ(at96.dialogHeight, 4455);
  EXPECT_EQ(at96.screenWidth, 1024 * 15);
  EXPECT_EQ(at96.screenHeight, 768 * 15);
  EXPECT_EQ(at96.twipsPerPixelX, 15);
  // At 150 dots per inch a pixel is 9.6 twips: 257 pixels are 2467.2 twips.
  const DialogOnScreen at150 = DialogOnScreenInPixels(257, 297, 1920, 1080, 9.6);
  EXPECT_EQ(at150.dialogWidth, 2467);
  EXPECT_EQ(at150.dialogHeight, 2851);  // 2851.2
  EXPECT_EQ(at150.twipsPerPixelY, 9.6);

  EXPECT_EQ(PixelsOf({2550, 1620}).left, 170);
  EXPECT_EQ(PixelsOf({2550, 1620}).top, 108);
  // 22.5 and 37.5 pixels: halves go to the even neighbour.
  EXPECT_EQ(PixelsOf({216, 360}, 9.6).left, 22);
  // Rounding halves up would also give 38 here, but it would give 23 for the left, so the pair
  // tells the two rules apart.
  EXPECT_EQ(PixelsOf({216, 360}, 9.6).top, 38);
}

// Units are mixed: the panel and caption are in pixels, the screen and the expected point in
// twips. The panel's four numbers are left, top, right and bottom.
struct PlacementCase {
  const char* name;
  PixelRect panel;
  int captionHeight;
  double twipsPerPixel;
  int screenWidth, screenHeight;  // twips
  TwipPoint expected;
};

// A 3855 x 4455 twip dialog (its client area with the frame) on a 1024 x 768 screen
// unless a case says otherwise.
constexpr int kDialogWidth = 3855;
constexpr int kDialogHeight = 4455;
constexpr int kScreenWidth = 1024 * 15;
constexpr int kScreenHeight = 768 * 15;

// GoogleTest picks this up by argument-dependent lookup, so a failure shows the case's name
// instead of the struct's raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class DialogPositionOverPanelTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(DialogPositionOverPanelTest, CentresBelowTheCaptionAndStaysOnTheScreen) {
  const PlacementCase& c = GetParam();
  PanelPlacementInput in;
  in.panel = c.panel;
  in.captionHeight = c.captionHeight;
  in.twipsPerPixelX = in.twipsPerPixelY = c.twipsPerPixel;
  in.dialogWidth = kDialogWidth;
  in.dialogHeight = kDialogHeight;
  in.screenWidth = c.screenWidth;
  in.screenHeight = c.screenHeight;
  const TwipPoint at = DialogPositionOverPanel(in);
  EXPECT_EQ(at.left, c.expected.left);
  EXPECT_EQ(at.top, c.expected.top);
}

// The limits apply after centring. "NearRightEdge" centres at (2300 * 15 - 3855) / 2 = 15322.5,
// beyond the last left that fits, 15360 - 3855 = 11505. "LowOnTheScreen" would start at (18 + 700
// + 35) * 15 = 11295, beyond 11520 - 4455 = 7065. "AboveTheTop" gives (18 - 100 + 35) * 15 = -705,
// which becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogPositionOverPanelTest,
    ::testing::Values(
        // (600 * 15 - 3855) / 2 = 2572.5, to the even 2572; (18 + 50 + 35) * 15.
        PlacementCase{
            "Centred", {100, 50, 500, 450}, 18, 15, kScreenWidth, kScreenHeight, {2572, 1545}},
        // A panel whose left edge is near the screen's right edge: flush right.
        PlacementCase{"NearRightEdge",
                      {950, 100, 1350, 500},
                      18,
                      15,
                      kScreenWidth,
                      kScreenHeight,
                      {kScreenWidth - kDialogWidth, 2295}},
        PlacementCase{
            "OffTheLeft", {-600, 10, -100, 300}, 18, 15, kScreenWidth, kScreenHeight, {0, 945}},
        PlacementCase{"LowOnTheScreen",
                      {100, 700, 500, 760},
                      18,
                      15,
                      kScreenWidth,
                      kScreenHeight,
                      {2572, kScreenHeight - kDialogHeight}},
        PlacementCase{
            "AboveTheTop", {100, -100, 500, 300}, 18, 15, kScreenWidth, kScreenHeight, {2572, 0}},
        // 120 dots per inch: 12 twips to the pixel; (9600 - 3855) / 2 = 2872.5.
        PlacementCase{"DenserScreen", {0, 0, 800, 600}, 18, 12, 1280 * 12, 1024 * 12, {2872, 636}},
        // A screen smaller than the dialog keeps its caption on the screen.
        PlacementCase{"ScreenSmallerThanDialog", {100, 50, 500, 450}, 18, 15, 3000, 3000, {0, 0}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

// Leaves the twips per pixel at their defaults, so the results match the cases at 15.
DialogOnScreen OnScreen() {
  DialogOnScreen d;
  d.dialogWidth = kDialogWidth;
  d.dialogHeight = kDialogHeight;
  d.screenWidth = kScreenWidth;
  d.screenHeight = kScreenHeight;
  return d;
}

TEST(TakePlaceOverPanel, WithoutAPanelTheDialogStaysHomeAndDisablesNothing) {
  FakePanel panel;
  const PanelOutcome out = TakePlaceOverPanel(panel, OnScreen());
  EXPECT_EQ(out.panel, 0u);
  EXPECT_FALSE(out.panelDisabled);
  EXPECT_FALSE(out.place);
  EXPECT_TRUE(panel.enables.empty());
}

TEST(TakePlaceOverPanel, APanelIsDisabledAndTheDialogGoesOverIt) {
  FakePanel panel;
  panel.found = 77;
  // The rectangle and caption of the "Centred" case, hence the same expected point.
  panel.placement = PanelWindows::Placement{{100, 50, 500, 450}, 18};
  const PanelOutcome out = TakePlaceOverPanel(panel, OnScreen());
  EXPECT_EQ(out.panel, 77u);
  EXPECT_TRUE(out.panelDisabled);
  ASSERT_TRUE(out.place);
  EXPECT_EQ(out.place->left, 2572);
  EXPECT_EQ(out.place->top, 1545);
  // The whole list is compared: one call, with false for disable, and no enabling afterwards.
  EXPECT_EQ(panel.enables, (std::vector<std::pair<WindowHandle, bool>>{{77, false}}));
}

// Only the handle is set, so the panel is found but its placement can't be read. Disabling must
// not depend on that reading.
TEST(TakePlaceOverPanel, AnUnreadablePlacementKeepsHomeButStillDisables) {
  FakePanel panel;
  panel.found = 5;
  const PanelOutcome out = TakePlaceOverPanel(panel, OnScreen());
  EXPECT_TRUE(out.panelDisabled);
  EXPECT_FALSE(out.place);
  EXPECT_EQ(panel.enables, (std::vector<std::pair<WindowHandle, bool>>{{5, false}}));
}

}  // namespace
}  // namespace orvi
