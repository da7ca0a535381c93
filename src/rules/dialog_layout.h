// SPDX-License-Identifier: MIT
// The settings dialog as it was designed, the same for every host: its client
// area and each control's place in twips (left, top, width, height), and its
// credit lines. The five controls of the Clear Screen frame are placed relative
// to the frame.
#pragma once

#include <string_view>

namespace orvi {

struct TwipRect {
  int left = 0, top = 0, width = 0, height = 0;
};

namespace dialog_layout {

inline constexpr int kClientWidth = 3795;
inline constexpr int kClientHeight = 4035;
// Where the dialog stands until it finds the display panel.
inline constexpr int kHomeLeft = 60;
inline constexpr int kHomeTop = 60;

inline constexpr TwipRect kPreviewPic{60, 60, 2400, 1800};
inline constexpr TwipRect kOKBtn{2715, 60, 975, 375};
inline constexpr TwipRect kCancelBtn{2715, 540, 975, 375};
inline constexpr TwipRect kLabel1{2220, 1980, 990, 255};
inline constexpr TwipRect kSpeedLbl{3240, 1920, 255, 300};
inline constexpr TwipRect kSpeedScrl{3480, 1920, 255, 305};
inline constexpr TwipRect kLabel2{60, 2040, 675, 255};
inline constexpr TwipRect kCompList{780, 1980, 1395, 315};
inline constexpr TwipRect kBackOpt{60, 2400, 2055, 255};
inline constexpr TwipRect kConnectOpt{60, 2640, 2055, 315};
inline constexpr TwipRect kFrame1{30, 3000, 2085, 975};
// Inside kFrame1.
inline constexpr TwipRect kClrInterval{120, 240, 675, 315};
inline constexpr TwipRect kLinesLbl{840, 240, 435, 300};
inline constexpr TwipRect kLinesScrl{1260, 240, 255, 305};
inline constexpr TwipRect kLabel3{1560, 285, 465, 255};
inline constexpr TwipRect kClrNever{120, 540, 975, 315};
// Back on the dialog.
inline constexpr TwipRect kCredits{2220, 2400, 1515, 1575};

// Every control's place by its name, in the order drawn; those inFrame are
// placed relative to kFrame1.
struct NamedPlace {
  std::string_view name;
  TwipRect rect;
  bool inFrame = false;
};
inline constexpr NamedPlace kPlaces[] = {
    {"PreviewPic", kPreviewPic},
    {"OKBtn", kOKBtn},
    {"CancelBtn", kCancelBtn},
    {"Label1", kLabel1},
    {"SpeedLbl", kSpeedLbl},
    {"SpeedScrl", kSpeedScrl},
    {"Label2", kLabel2},
    {"CompList", kCompList},
    {"BackOpt", kBackOpt},
    {"ConnectOpt", kConnectOpt},
    {"Frame1", kFrame1},
    {"Credits", kCredits},
    {"ClrInterval", kClrInterval, true},
    {"LinesLbl", kLinesLbl, true},
    {"LinesScrl", kLinesScrl, true},
    {"Label3", kLabel3, true},
    {"ClrNever", kClrNever, true},
};

}  // namespace dialog_layout

// Two lines of credit with one empty line between them.
inline constexpr std::string_view kCreditsText =
    "Orvi 2.00\n\nFigures without end, drawn one after another.";

}  // namespace orvi
