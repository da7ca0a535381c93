// SPDX-License-Identifier: MIT
// Reading the values of the tools' command-line options. A value that cannot be
// read throws UsageError with the one line the tool prints before it exits 2.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "cli/quote.h"
#include "engine/divisor.h"

namespace orvi {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The text without the blanks and tabs around it.
inline std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The whole text as a number in this base: digits only, no blanks and no sign;
// nothing when it is empty, holds anything else or does not fit in T.
template <typename T>
std::optional<T> ParseDigits(std::string_view text, int base = 10) {
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    const bool digit = (c >= '0' && c <= '9') ||
                       (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    if (!digit) return std::nullopt;
  }
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The whole text as a decimal number with an optional sign.
inline std::optional<long long> ParseSignedWhole(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The magnitude of the most negative value does not fit; no option needs it.
  const auto magnitude = ParseDigits<long long>(text);
  if (!magnitude) return std::nullopt;
  return negative ? -*magnitude : *magnitude;
}

// A whole decimal number from lo to hi, the whole text and nothing else.
template <typename T>
T ParseInteger(const std::string& text, T lo, T hi, const std::string& what) {
  const std::optional<long long> v = ParseSignedWhole(text);
  if (!v || *v < static_cast<long long>(lo) || *v > static_cast<long long>(hi)) {
    throw UsageError(what + " must be a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not " + Quoted(text));
  }
  return static_cast<T>(*v);
}

// The scale divisor: 1 full screen, 3 in the previews.
inline std::int16_t ParseDivisor(const std::string& text) {
  for (const std::int16_t divisor : {kFullScreenDivisor, kPreviewDivisor}) {
    if (text == std::to_string(divisor)) return divisor;
  }
  throw UsageError("--divisor must be " + std::to_string(kFullScreenDivisor) + " or " +
                   std::to_string(kPreviewDivisor) + ", not " + Quoted(text));
}

// KEY=TEXT of --set: a key of at least one character; the text may be empty.
inline std::pair<std::string, std::string> ParseSetting(const std::string& text) {
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) {
    throw UsageError("--set takes KEY=TEXT, not " + Quoted(text));
  }
  return {text.substr(0, eq), text.substr(eq + 1)};
}

}  // namespace orvi
