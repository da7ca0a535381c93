// SPDX-License-Identifier: MIT
// The roundings and the sign that the drawing arithmetic uses everywhere.
#pragma once

#include <cmath>
#include <cstdint>

namespace orvi {

// Nearest integer, halves to the even neighbour (the default rounding mode).
inline double Nearest(double x) { return std::nearbyint(x); }

// A whole value stored into a 16-bit field: its low 16 bits, two's complement, as
// a 32-bit conversion leaves them; 0 for what no 32-bit integer holds (and NaN), as
// that conversion's out-of-range value 0x80000000 leaves. The same on every target.
inline std::int16_t WholeToInt16(double whole) {
  if (!(whole > -2147483649.0 && whole < 2147483648.0)) return 0;
  return static_cast<std::int16_t>(static_cast<std::int32_t>(whole));
}

// Nearest, stored into a 16-bit field.
inline std::int16_t NearestInt16(double x) { return WholeToInt16(std::nearbyint(x)); }

inline std::int16_t FloorInt16(double x) { return WholeToInt16(std::floor(x)); }

// -1, 0 or 1, as v is below, at or above 0.
inline int Sgn(int v) { return (v > 0) - (v < 0); }

}  // namespace orvi
