// SPDX-License-Identifier: MIT
// How many marks a figure places along its path at a fixed step.
#pragma once

#include <cstdint>

namespace orvi {

// nearest(1 + quotient) for one axis, where quotient = |extent| / |step| has been
// formed in whatever precision the figure uses; callers pass 0 marks for an axis
// without movement through AxisMarkCount.
std::int16_t MarksForQuotient(double quotient);

// nearest(1 + quotient) with the sum kept in single precision, for figures whose
// quotient and sum are single: 1 + q then rounds to a float before the nearest,
// which can turn a value just above a half into the half itself.
std::int16_t MarksForSingleQuotient(float quotient);

// nearest(1 + |extent| / |step|) with the quotient in double, 0 when step is 0.
std::int16_t AxisMarkCount(double extent, double step);

// The smaller of the non-zero axis counts, 1 when both are 0.
std::int16_t PathMarkCount(std::int16_t countX, std::int16_t countY);

}  // namespace orvi
