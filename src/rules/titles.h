// SPDX-License-Identifier: MIT
// The program's window titles, and the one way they are matched: another start
// finds a running instance by its title without regard to case.
#pragma once

#include <string_view>

#include "settings/names.h"

namespace orvi {

inline constexpr std::string_view kDialogTitle = "Orvi Configure";
inline constexpr std::string_view kSaverTitle = "orvi Screen Saver";
inline constexpr std::string_view kPreviewTitle = "orvi Preview";
// The display control panel the dialog sits over, where the desktop has one.
inline constexpr std::string_view kPanelTitle = "Display Properties";

inline bool TitlesMatch(std::string_view a, std::string_view b) { return NamesEqual(a, b); }

}  // namespace orvi
