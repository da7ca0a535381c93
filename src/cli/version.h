// SPDX-License-Identifier: MIT
// The release, as every program of the project reports it (the build reads it here
// for the package too).
#pragma once

#include <string_view>

namespace orvi {

inline constexpr std::string_view kVersion = "2.00";

}  // namespace orvi
