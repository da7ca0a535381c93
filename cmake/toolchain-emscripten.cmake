# SPDX-License-Identifier: MIT
# WebAssembly with emscripten, wherever it is installed: EMSCRIPTEN_ROOT, else the
# folder of the emcc found on the PATH (through Debian's wrapper link).
if(DEFINED ENV{EMSCRIPTEN_ROOT})
  set(ORVI_EMSCRIPTEN_ROOT $ENV{EMSCRIPTEN_ROOT})
else()
  find_program(ORVI_EMCC emcc REQUIRED)
  file(REAL_PATH ${ORVI_EMCC} ORVI_EMCC_REAL)
  get_filename_component(ORVI_EMSCRIPTEN_ROOT ${ORVI_EMCC_REAL} DIRECTORY)
endif()
include(${ORVI_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
# The core reports a bad random file or command line by an exception: catch them.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# Emscripten's optimiser needs node's acorn, which Debian keeps outside node's own
# search path: the link step is given it.
find_path(ORVI_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
  NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(ORVI_NODE_MODULES)
  set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${ORVI_NODE_MODULES})
endif()
