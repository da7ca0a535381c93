# SPDX-License-Identifier: MIT
# Cross-building for 32-bit Windows (i686) with mingw-w64 on Debian, otherwise as
# for 64-bit Windows.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ORVI_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw64.cmake)
