// SPDX-License-Identifier: MIT
// Writes trace lines: tokens separated by one blank, singles in their shortest form.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace orvi {

// Shortest decimal that reads back as the same single.
std::string FormatSingle(float value);
// The same text found by trying printf's precisions, for a C++ library whose
// to_chars writes no floating point.
std::string FormatSingleBySearch(float value);

class TraceLine {
 public:
  explicit TraceLine(std::string_view head) : text_(head) {}
  TraceLine& operator<<(float v) { return Token(FormatSingle(v)); }
  TraceLine& operator<<(double v) = delete;  // say which precision is meant
  TraceLine& operator<<(std::int64_t v) { return Token(std::to_string(v)); }
  TraceLine& operator<<(int v) { return Token(std::to_string(v)); }
  TraceLine& operator<<(std::uint32_t v) { return Token(std::to_string(v)); }
  TraceLine& operator<<(std::string_view s) { return Token(s); }
  const std::string& str() const { return text_; }

 private:
  TraceLine& Token(std::string_view s) {
    text_ += ' ';
    text_ += s;
    return *this;
  }
  std::string text_;
};

}  // namespace orvi
