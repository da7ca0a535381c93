#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the WebAssembly tree (the web preset) into BUILD_DIR for the web tests:
# orvi-trace for node and the page. Skips (77) when emscripten is not installed.
#   web_build.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
command -v emcc >/dev/null || { echo "emcc not installed: skipped" >&2; exit 77; }
cd "$source_dir"
cmake --preset web -B "$build_dir" >"$build_dir.configure.log" 2>&1 ||
  { cat "$build_dir.configure.log" >&2; exit 1; }
cmake --build "$build_dir" -j "${ORVI_JOBS:-4}"
