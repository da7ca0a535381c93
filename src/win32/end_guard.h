// SPDX-License-Identifier: MIT
// A clean-up that must run even where the program ends in a crash or in
// std::terminate, which pass no handler of the program's own: a window left
// disabled, a system setting left changed. (A kill cannot be caught.)
#pragma once

#include <cstdlib>
#include <exception>

#include "win32/windows_api.h"

namespace orvi {

// Install() puts CleanUp in front of the process's unhandled-exception filter and
// terminate handler, which run after it as before; Release() puts them back. One
// guard per clean-up function, installed at most once at a time.
template <void (*CleanUp)()>
class EndGuard {
 public:
  static void Install() {
    previousFilter_ = SetUnhandledExceptionFilter(OnCrash);
    previousTerminate_ = std::set_terminate(OnTerminate);
  }
  static void Release() {
    SetUnhandledExceptionFilter(previousFilter_);
    std::set_terminate(previousTerminate_);
  }

 private:
  static LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
    CleanUp();
    return previousFilter_ ? previousFilter_(info) : EXCEPTION_CONTINUE_SEARCH;
  }
  [[noreturn]] static void OnTerminate() {
    CleanUp();
    if (previousTerminate_) previousTerminate_();
    std::abort();
  }

  static inline LPTOP_LEVEL_EXCEPTION_FILTER previousFilter_ = nullptr;
  static inline std::terminate_handler previousTerminate_ = nullptr;
};

}  // namespace orvi
