// SPDX-License-Identifier: MIT
// The printf-based form of a single, for C++ libraries without a floating-point
// to_chars, writes what to_chars writes.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "trace/trace_writer.h"

namespace orvi {
namespace {

std::string ToChars(float v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, ec == std::errc() ? end : buf);
}

TEST(FormatSingleBySearch, WritesWhatToCharsWritesForChosenValues) {
  const float cases[] = {0.0f,
                         -0.0f,
                         1.0f,
                         -1.0f,
                         0.1f,
                         0.5f,
                         475.0f,
                         158.3333f,
                         1e-7f,
                         1e7f,
                         1e10f,
                         1e20f,
                         123456.0f,
                         1234567.0f,
                         12345678.0f,
                         3.4028235e38f,
                         1.17549435e-38f,
                         1e-45f,
                         0.001f,
                         0.0001f,
                         100000.0f,
                         2.5f,
                         65536.0f,
                         16777216.0f,
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  for (float v : cases) EXPECT_EQ(FormatSingleBySearch(v), ToChars(v)) << ToChars(v);
}

TEST(FormatSingleBySearch, WritesWhatToCharsWritesForPowersOfTwoAndRandomBits) {
  // Powers of two have the narrower interval below them, where a shortest form
  // is easiest to get wrong.
  for (int e = -149; e <= 127; ++e) {
    const float v = std::ldexp(1.0f, e);
    ASSERT_EQ(FormatSingleBySearch(v), ToChars(v)) << ToChars(v);
  }
  std::mt19937 gen(25);
  for (int i = 0; i < 200000; ++i) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(gen()));
    if (std::isnan(v)) continue;
    ASSERT_EQ(FormatSingleBySearch(v), ToChars(v)) << ToChars(v);
  }
  // And the values a 475-unit canvas mostly sees.
  std::uniform_real_distribution<float> canvas(-2000.0f, 2000.0f);
  for (int i = 0; i < 100000; ++i) {
    const float v = canvas(gen);
    ASSERT_EQ(FormatSingleBySearch(v), ToChars(v)) << ToChars(v);
  }
}

}  // namespace
}  // namespace orvi
