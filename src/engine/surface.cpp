// SPDX-License-Identifier: MIT
#include "engine/surface.h"

#include <cmath>

namespace orvi {

// Keeps pen and background state, storing the back colour before Fill paints with it.
void Surface::Cls() {
  Fill(back_color_);
  MoveCurrentPoint(0, 0);
}

void Surface::SetBackColor(Color c) {
  back_color_ = c;
  Fill(c);
}

void Surface::SetDrawWidth(float width) {
  const double rounded = std::nearbyint(static_cast<double>(width));
  // 2.5 becomes 2; 0.4 rounds to 0 and is raised to 1.
  draw_width_ = rounded < 1.0 ? 1 : (rounded > 32767.0 ? 32767 : static_cast<int>(rounded));
}

}  // namespace orvi
