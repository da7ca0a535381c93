// SPDX-License-Identifier: MIT
// Plain value types shared by the engine, the figures and every surface.
#pragma once

#include <cstdint>

namespace orvi {

// red + 256 * green + 65536 * blue, each component 0 to 255.
using Color = std::uint32_t;

// Identifies the window behind a surface; 0 names no window.
using WindowHandle = std::uint64_t;

constexpr Color Rgb(int red, int green, int blue) {
  return static_cast<Color>(red) + 256u * static_cast<Color>(green) +
         65536u * static_cast<Color>(blue);
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFFu); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFFu); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFFu); }

}  // namespace orvi
