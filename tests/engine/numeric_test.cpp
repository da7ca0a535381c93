// SPDX-License-Identifier: MIT
// Values past a 16-bit field's range land in it the same way on every target.
#include "engine/numeric.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvi {
namespace {

TEST(NearestInt16, KeepsTheLow16BitsOfWhatA32BitIntegerHolds) {
  struct Case {
    double value;
    std::int16_t nearest, floor;
  };
  const Case cases[] = {
      {32767.0, 32767, 32767},
      {32767.5, -32768, 32767},
      {32768.0, -32768, -32768},
      {-32768.0, -32768, -32768},
      {-32768.5, -32768, -32769 + 65536},
      {-32769.0, 32767, 32767},
      {65541.25, 5, 5},
      {-65541.25, -5, -6},
      {2147483647.0, -1, -1},
      {2147483648.0, 0, 0},
      {-2147483648.0, 0, 0},
      {-2147483649.0, 0, 0},
      {1e300, 0, 0},
      {-1e300, 0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
      {std::numeric_limits<double>::infinity(), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestInt16(c.value), c.nearest) << c.value;
    EXPECT_EQ(FloorInt16(c.value), c.floor) << c.value;
  }
}

}  // namespace
}  // namespace orvi
