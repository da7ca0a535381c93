// SPDX-License-Identifier: MIT
// What the fuzz targets share: a failed invariant aborts with its reason, which
// libFuzzer reports as a crash with the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace orvi::fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "invariant broken: %s: %.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

inline void Check(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) Fail(what, detail);
}

// A message line: whole UTF-8 characters, none of them a line break or a control
// character (C0, DEL or C1) that a terminal would obey.
inline void CheckMessageLine(std::string_view line, const char* what) {
  Check(!line.empty(), what, "empty message");
  for (std::size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    const std::size_t length = c < 0x80             ? 1
                               : (c & 0xE0) == 0xC0 ? 2
                               : (c & 0xF0) == 0xE0 ? 3
                               : (c & 0xF8) == 0xF0 ? 4
                                                    : 0;
    Check(length > 0 && i + length <= line.size(), what, line);
    unsigned code = length == 1 ? c : c & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto t = static_cast<unsigned char>(line[i + k]);
      Check((t & 0xC0) == 0x80, what, line);
      code = (code << 6) | (t & 0x3Fu);
    }
    Check(code >= 0x20 && !(code >= 0x7f && code <= 0x9f), what, line);
    i += length;
  }
}

// The input cut at each NUL: the arguments of a command line.
inline std::vector<std::string> SplitAtNul(std::string_view data, std::size_t most) {
  std::vector<std::string> parts;
  while (!data.empty() && parts.size() < most) {
    const auto nul = data.find('\0');
    parts.emplace_back(data.substr(0, nul));
    if (nul == std::string_view::npos) break;
    data.remove_prefix(nul + 1);
  }
  return parts;
}

}  // namespace orvi::fuzz
