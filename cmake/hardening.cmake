# SPDX-License-Identifier: MIT
# The hardening a Debian build gets from dpkg-buildflags: fortified libc calls, a
# stack protector and a read-only global offset table. Optimised Linux builds only
# (the fortified calls need the optimiser).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fstack-protector-strong
    "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
