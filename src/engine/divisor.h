// SPDX-License-Identifier: MIT
// The divisors of pens and sizes: 1 full screen, 3 in the previews.
#pragma once

#include <cstdint>

namespace orvi {

inline constexpr std::int16_t kFullScreenDivisor = 1;
inline constexpr std::int16_t kPreviewDivisor = 3;

}  // namespace orvi
