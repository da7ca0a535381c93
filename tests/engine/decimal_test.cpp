// SPDX-License-Identifier: MIT
// Reading decimals through strtod, for C++ libraries without a floating-point
// from_chars, agrees with from_chars on what it takes, what it refuses and the value.
#include "engine/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <string>

namespace orvi {
namespace {

// from_chars stops at the first character it cannot use and still reports success, so a read that
// ends short of the whole text becomes invalid_argument here. Without the exponent, the fixed
// format reads 1 from 1e3, stops at the e, and the text is refused.
std::errc FromChars(std::string_view text, bool exponent, double& value) {
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value,
                      exponent ? std::chars_format::general : std::chars_format::fixed);
  if (ec == std::errc() && end != text.data() + text.size()) return std::errc::invalid_argument;
  return ec;
}

TEST(ParseDecimalWithStrtod, AgreesWithFromChars) {
  const char* texts[] = {"0",
                         "5",
                         "-5",
                         "0.5",
                         ".5",
                         "5.",
                         "",
                         ".",
                         "-",
                         "+5",
                         " 5",
                         "5 ",
                         "1e3",
                         "1E-3",
                         "1e",
                         "1e+",
                         "2.5e+2",
                         "0x10",
                         "inf",
                         "nan",
                         "1e400",
                         "1e-400",
                         "-1e-400",
                         "1,5",
                         "0.99999999999999999",
                         "0.1234567890123456789",
                         "9"
                         "99999999999999999999"};
  for (bool exponent : {false, true}) {
    for (const char* t : texts) {
      // No text in the list is worth -7, so a parser that reports success without storing anything
      // fails the comparison below.
      double a = -7, b = -7;
      const std::errc want = FromChars(t, exponent, a);
      const std::errc got = ParseDecimalWithStrtod(t, exponent, b);
      // "inf" and "nan" are numbers to from_chars; nothing that reads them takes them.
      if (std::string_view(t) == "inf" || std::string_view(t) == "nan") {
        EXPECT_EQ(got, std::errc::invalid_argument) << t;
        continue;
      }
      // The code itself must match, not just success or failure: 1e400 is result_out_of_range when
      // an exponent is allowed and invalid_argument when it is not.
      EXPECT_EQ(got, want) << '"' << t << "\" exponent " << exponent;
      if (want == std::errc()) {
        EXPECT_EQ(b, a) << t;
      }
    }
  }
}

// Seventeen significant digits are enough to name one double exactly, so a rounding slip in the
// last bit shows as a difference.
TEST(ParseDecimalWithStrtod, ReadsSeventeenDigitDrawsAsFromCharsDoes) {
  std::mt19937_64 gen(25);
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  char buf[40];
  for (int i = 0; i < 100000; ++i) {
    std::snprintf(buf, sizeof buf, "%.17g", draw(gen));
    double a = -1, b = -2;
    ASSERT_EQ(FromChars(buf, true, a), std::errc()) << buf;
    // The exponent is allowed because %.17g turns to that form below 0.0001.
    ASSERT_EQ(ParseDecimalWithStrtod(buf, true, b), std::errc()) << buf;
    ASSERT_EQ(a, b) << buf;
  }
}

}  // namespace
}  // namespace orvi
