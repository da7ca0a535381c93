// SPDX-License-Identifier: MIT
// Reading the values of the tools' command-line options. A value that cannot be
// read throws UsageError with the one line the tool prints before it exits 2.
#pragma once

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace orvi {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A whole decimal number from lo to hi, the whole text and nothing else.
template <typename T>
T ParseInteger(const std::string& text, T lo, T hi, const std::string& what) {
  long long v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  auto [end, ec] = std::from_chars(b, e, v);
  if (text.empty() || ec != std::errc() || end != e || v < static_cast<long long>(lo) ||
      v > static_cast<long long>(hi)) {
    throw UsageError(what + " must be a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not \"" + text + "\"");
  }
  return static_cast<T>(v);
}

// The scale divisor: 1 full screen, 3 in the previews.
inline std::int16_t ParseDivisor(const std::string& text) {
  if (text != "1" && text != "3")
    throw UsageError("--divisor must be 1 or 3, not \"" + text + "\"");
  return static_cast<std::int16_t>(text[0] - '0');
}

// KEY=TEXT of --set: a key of at least one character; the text may be empty.
inline std::pair<std::string, std::string> ParseSetting(const std::string& text) {
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) {
    throw UsageError("--set takes KEY=TEXT, not \"" + text + "\"");
  }
  return {text.substr(0, eq), text.substr(eq + 1)};
}

}  // namespace orvi
