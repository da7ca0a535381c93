// SPDX-License-Identifier: MIT
#include "win32/wide_text.h"

#include "win32/windows_api.h"

namespace orvi {

// Converts UTF-8 to UTF-16 in two MultiByteToWideChar calls, the first measuring and the second
// filling; empty, oversized or failed input gives an empty string.
std::wstring Widen(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > 0x7FFFFFFF) return {};
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
  return wide;
}

}  // namespace orvi
