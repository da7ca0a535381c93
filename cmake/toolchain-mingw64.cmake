# SPDX-License-Identifier: MIT
# Cross-building for 64-bit Windows with mingw-w64 on Debian. The posix-thread
# compilers, because googletest needs std::mutex; everything linked statically so
# that the programs need no DLL of the compiler's; the tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
# toolchain-mingw32.cmake sets these for 32-bit Windows and reads this file.
if(NOT ORVI_MINGW_PREFIX)
  set(CMAKE_SYSTEM_PROCESSOR x86_64)
  set(ORVI_MINGW_PREFIX x86_64-w64-mingw32)
endif()
set(CMAKE_C_COMPILER ${ORVI_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVI_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVI_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORVI_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Without -static an exe needs libstdc++ and libgcc DLLs, and under Wine it then
# exits with no message at all.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# ctest and test discovery run the Windows programs through Wine, with a start
# that Wine itself fails tried again.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-exec)
