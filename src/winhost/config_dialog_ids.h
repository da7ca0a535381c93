// SPDX-License-Identifier: MIT
// The control ids of the settings dialog on Win32, by the names the settings rules
// use; OK and Cancel carry the system's ids, so that Enter and Esc reach them.
#pragma once

namespace orvi::dialog_ids {

inline constexpr int kOKBtn = 1;      // IDOK
inline constexpr int kCancelBtn = 2;  // IDCANCEL
inline constexpr int kPreviewPic = 100;
inline constexpr int kLabel1 = 101;
inline constexpr int kSpeedLbl = 102;
inline constexpr int kSpeedScrl = 103;
inline constexpr int kLabel2 = 104;
inline constexpr int kCompList = 105;
inline constexpr int kBackOpt = 106;
inline constexpr int kConnectOpt = 107;
inline constexpr int kFrame1 = 108;
inline constexpr int kClrInterval = 109;
inline constexpr int kClrNever = 110;
inline constexpr int kLinesLbl = 111;
inline constexpr int kLinesScrl = 112;
inline constexpr int kLabel3 = 113;
inline constexpr int kCredits = 114;

}  // namespace orvi::dialog_ids
