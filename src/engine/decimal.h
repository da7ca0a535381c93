// SPDX-License-Identifier: MIT
// Reading a whole text as a double, nearest to its decimal value, in every C++
// library the program is built with: std::from_chars where the library has it for
// floating point, else the C library's strtod on a text already checked to have
// the same form (its decimal point is then '.', as a library without a locale has).
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <version>

namespace orvi {

// `[-]digits[.digits]` with at least one digit, and with `exponent` an optional
// `e[+-]digits` after it: the whole text, nothing before or after.
inline bool HasDecimalForm(std::string_view text, bool exponent) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t count = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    count += digits();
  }
  if (count == 0) return false;
  if (exponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == text.size();
}

// The same reading through the C library's strtod, for a library whose from_chars
// reads no floating point: its decimal point is '.', as in a library without locales.
inline std::errc ParseDecimalWithStrtod(std::string_view text, bool exponent, double& value) {
  if (!HasDecimalForm(text, exponent)) return std::errc::invalid_argument;
  const std::string copy(text);
  errno = 0;
  const double parsed = std::strtod(copy.c_str(), nullptr);
  if (errno == ERANGE) return std::errc::result_out_of_range;
  value = parsed;
  return std::errc();
}

// The whole of `text` as a decimal number (with an exponent when `exponent`), as
// std::from_chars reads it: std::errc() when it was one, result_out_of_range when it
// is too large or too small for a double, invalid_argument when it is not one.
inline std::errc ParseDecimal(std::string_view text, bool exponent, double& value) {
#if defined(__cpp_lib_to_chars)
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value,
                      exponent ? std::chars_format::general : std::chars_format::fixed);
  if (ec == std::errc() && end != text.data() + text.size()) return std::errc::invalid_argument;
  return ec;
#else
  return ParseDecimalWithStrtod(text, exponent, value);
#endif
}

}  // namespace orvi
