// SPDX-License-Identifier: MIT
#include "win32/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orvi {
namespace {

struct WideCase {
  const char* utf8;
  std::wstring utf16;
};

TEST(Widen, TurnsUtf8IntoUtf16AndMarksBrokenBytes) {
  const WideCase cases[] = {
      {"", L""},
      {"Orvi 320 ", L"Orvi 320 "},
      {"\xC3\x86r\xC3\xB8", L"\u00C6r\u00F8"},  // two-byte sequences
      {"\xE2\x82\xAC 5", L"\u20AC 5"},          // three bytes
      {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},    // four bytes: a surrogate pair
      {"a\xFF"
       "b",
       L"a\uFFFD"
       L"b"},                   // no sequence starts with 0xFF
      {"\xE2\x82", L"\uFFFD"},  // cut short at the end
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Widen(c.utf8), c.utf16);
  }
}

}  // namespace
}  // namespace orvi
