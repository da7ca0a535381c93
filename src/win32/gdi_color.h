// SPDX-License-Identifier: MIT
// The core's colours as GDI takes them.
#pragma once

#include "engine/types.h"
#include "win32/windows_api.h"

namespace orvi {

inline COLORREF ToColorRef(Color c) { return RGB(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace orvi
