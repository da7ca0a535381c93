// SPDX-License-Identifier: MIT
// The two roundings the drawing arithmetic uses everywhere.
#pragma once

#include <cmath>
#include <cstdint>

namespace orvi {

// Nearest integer, halves to the even neighbour (the default rounding mode).
inline double Nearest(double x) { return std::nearbyint(x); }

// Nearest, stored into a 16-bit field.
inline std::int16_t NearestInt16(double x) { return static_cast<std::int16_t>(std::nearbyint(x)); }

inline std::int16_t FloorInt16(double x) { return static_cast<std::int16_t>(std::floor(x)); }

}  // namespace orvi
