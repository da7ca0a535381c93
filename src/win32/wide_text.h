// SPDX-License-Identifier: MIT
// The program's texts are UTF-8; the system's wide functions take UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace orvi {

// UTF-8 as UTF-16; a byte that starts no valid sequence becomes U+FFFD.
std::wstring Widen(std::string_view utf8);

}  // namespace orvi
