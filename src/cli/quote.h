// SPDX-License-Identifier: MIT
// A text from outside (an argument, a file's line, a variable) as it appears in a
// message: in double quotes, with every control character escaped, so that it can
// neither split the message's line nor reach the terminal as a control sequence.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvi {

inline std::string Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  auto hex = [&out](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '\n':
          out += "\\n";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\r':
          out += "\\r";
          break;
        case '"':
        case '\\':
          out += '\\';
          out += static_cast<char>(c);
          break;
        default:
          if (c < 0x20 || c == 0x7f) {
            hex(c);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    // UTF-8 passes as it is, but for the C1 controls (U+0080 to U+009F, which some
    // terminals obey) and bytes that do not form a character.
    const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    const auto length = static_cast<std::size_t>(extra) + 1;
    bool whole = extra > 0 && text.size() - i >= length;
    std::uint32_t code = c & (0x3Fu >> extra);
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto t = static_cast<unsigned char>(text[i + k]);
      whole = (t & 0xC0) == 0x80;
      code = (code << 6) | (t & 0x3Fu);
    }
    static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    whole =
        whole && code >= kLeast[extra] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    if (!whole) {
      hex(c);
      ++i;
      continue;
    }
    for (std::size_t k = 0; k < length; ++k) {
      if (code <= 0x9F) {
        hex(static_cast<unsigned char>(text[i + k]));
      } else {
        out += text[i + k];
      }
    }
    i += length;
  }
  out += '"';
  return out;
}

}  // namespace orvi
