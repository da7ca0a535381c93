// SPDX-License-Identifier: MIT
#include "trace/trace_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace orvi {

std::string FormatSingle(float value) {
#if defined(__cpp_lib_to_chars)
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, ec == std::errc() ? end : buf);
#else
  return FormatSingleBySearch(value);
#endif
}

// The fewest significant digits that read back as the value, the nearest such
// when there are several, then the shorter of the fixed and the scientific forms
// of them, fixed when both are as long: what to_chars writes.
std::string FormatSingleBySearch(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const std::string sign = std::signbit(value) ? "-" : "";
  const float magnitude = std::fabs(value);
  if (magnitude == 0.0f) return sign + "0";
  std::string digits;
  int exponent = 0;
  for (int precision = 1; precision <= 9 && digits.empty(); ++precision) {
    // printf's rounding to this many digits, d[.ddd]e[+-]X.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(magnitude));
    const std::string text(buf);
    const std::size_t e = text.find('e');
    const std::string mantissa = text.substr(0, 1) + (e > 1 ? text.substr(2, e - 2) : "");
    const long long nearest = std::atoll(mantissa.c_str());
    const int scale = std::atoi(text.c_str() + e + 1) - (precision - 1);
    // printf's digits are the nearest; next to a power of two, where the values that
    // read back reach less far below, the neighbour above may read back instead.
    for (long long candidate : {nearest, nearest + 1, nearest - 1}) {
      if (candidate <= 0) continue;
      const std::string c = std::to_string(candidate) + "e" + std::to_string(scale);
      if (std::strtof(c.c_str(), nullptr) != magnitude) continue;
      digits = std::to_string(candidate);
      exponent = scale + static_cast<int>(digits.size()) - 1;
      break;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  scientific += exponent < 0 ? "e-" : "e+";
  if (std::abs(exponent) < 10) scientific += '0';
  scientific += std::to_string(std::abs(exponent));

  std::string fixed;
  if (exponent >= count - 1) {
    // A whole number is written with its own digits, not the shortest ones and zeros.
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
    fixed = whole;
  } else if (exponent >= 0) {
    fixed = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<std::size_t>(exponent) + 1);
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace orvi
