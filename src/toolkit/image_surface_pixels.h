// SPDX-License-Identifier: MIT
// How the image surface's parts turn the core's colours and positions into the
// painter's.
#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

#include "engine/types.h"

namespace orvi {

inline QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// The whole pixel nearest a position, halves to even, as every surface places
// points; far off the image it is held where the painter still counts right.
inline double WholePixel(double v) {
  const double r = std::nearbyint(v);
  return std::clamp(r, -1e8, 1e8);
}

}  // namespace orvi
