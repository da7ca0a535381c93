// SPDX-License-Identifier: MIT
#include "engine/mark_count.h"

#include <cmath>

namespace orvi {

// Turns path length over step into a mark count, per axis and then for the whole path, with halves
// going to even: a quotient of 1.5 gives 2.
std::int16_t MarksForQuotient(double quotient) {
  return static_cast<std::int16_t>(std::nearbyint(1.0 + quotient));
}

std::int16_t MarksForSingleQuotient(float quotient) {
  const float sum = 1.0f + quotient;
  return static_cast<std::int16_t>(std::nearbyint(sum));
}

std::int16_t AxisMarkCount(double extent, double step) {
  if (step == 0.0) return 0;
  return MarksForQuotient(std::fabs(extent) / std::fabs(step));
}

std::int16_t PathMarkCount(std::int16_t countX, std::int16_t countY) {
  // A zero count means no movement on that axis, so 5 and 0 give 5.
  std::int16_t n = (countY > 0 && (countX == 0 || countY < countX)) ? countY : countX;
  return n == 0 ? 1 : n;
}

}  // namespace orvi
