// SPDX-License-Identifier: MIT
#include "rules/dialog_layout.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace orvi {
namespace {

// Holds the layout table against a second, hand-written copy of the design, so that a changed
// number in either one fails. The test walks the copy, looks each control up by name and compares
// its rectangle and whether it lies in the frame.
struct Drawn {
  const char* name;
  int left, top, width, height;
  bool inFrame;
};

// The dialog as it was designed, in twips; the end-to-end tests hold the dialogs
// on the screen to the table these come from.
constexpr Drawn kDesigned[] = {
    {"PreviewPic", 60, 60, 2400, 1800, false}, {"OKBtn", 2715, 60, 975, 375, false},
    {"CancelBtn", 2715, 540, 975, 375, false}, {"Label1", 2220, 1980, 990, 255, false},
    {"SpeedLbl", 3240, 1920, 255, 300, false}, {"SpeedScrl", 3480, 1920, 255, 305, false},
    {"Label2", 60, 2040, 675, 255, false},     {"CompList", 780, 1980, 1395, 315, false},
    {"BackOpt", 60, 2400, 2055, 255, false},   {"ConnectOpt", 60, 2640, 2055, 315, false},
    {"Frame1", 30, 3000, 2085, 975, false},    {"Credits", 2220, 2400, 1515, 1575, false},
    {"ClrInterval", 120, 240, 675, 315, true}, {"LinesLbl", 840, 240, 435, 300, true},
    {"LinesScrl", 1260, 240, 255, 305, true},  {"Label3", 1560, 285, 465, 255, true},
    {"ClrNever", 120, 540, 975, 315, true},
};

// Twips are 1440 to the inch, so at 96 dots an inch 15 make a pixel and the client area is 253 by
// 269 pixels.
TEST(DialogLayout, EveryControlHasItsDesignedPlaceOnce) {
  EXPECT_EQ(dialog_layout::kClientWidth, 3795);
  EXPECT_EQ(dialog_layout::kClientHeight, 4035);
  // Equal sizes, a match for each name and no name twice together mean that the table holds no
  // extra or repeated control.
  ASSERT_EQ(std::size(dialog_layout::kPlaces), std::size(kDesigned));
  std::set<std::string> names;
  for (const Drawn& d : kDesigned) {
    SCOPED_TRACE(d.name);
    const dialog_layout::NamedPlace* found = nullptr;
    for (const auto& p : dialog_layout::kPlaces) {
      if (p.name == d.name) found = &p;
    }
    // Ends the test before the null pointer is used below.
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(names.insert(d.name).second);
    EXPECT_EQ(found->rect.left, d.left);
    EXPECT_EQ(found->rect.top, d.top);
    EXPECT_EQ(found->rect.width, d.width);
    EXPECT_EQ(found->rect.height, d.height);
    EXPECT_EQ(found->inFrame, d.inFrame);
  }
}

}  // namespace
}  // namespace orvi
