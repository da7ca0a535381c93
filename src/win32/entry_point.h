// SPDX-License-Identifier: MIT
// Functions that some versions of Windows lack, looked up when they are needed.
#pragma once

#include "win32/windows_api.h"

namespace orvi {

// The function `name` of a loaded module as the pointer type Fn; nullptr when the
// module is null or has no such function.
template <typename Fn>
Fn EntryPoint(HMODULE module, const char* name) {
  if (!module) return nullptr;
  // Through the generic function pointer type, which converts to any other.
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The same from a module the process has loaded already (user32, say).
template <typename Fn>
Fn EntryPoint(const wchar_t* module, const char* name) {
  return EntryPoint<Fn>(GetModuleHandleW(module), name);
}

}  // namespace orvi
