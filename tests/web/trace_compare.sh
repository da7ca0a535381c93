#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi-trace built for node prints, says and ends as the native one does, on
# random cases of every mode.
#   trace_compare.sh NATIVE_TOOL NODE_TOOL
set -euo pipefail
command -v node >/dev/null || { echo "node not installed: skipped" >&2; exit 77; }
[ -f "$2" ] || { command -v emcc >/dev/null || exit 77; echo "missing $2" >&2; exit 1; }
ORVI_TRACE_RUNNER=node ORVI_TRACE_BUILD=WebAssembly \
  exec bash "$(dirname "$0")/../win32/compare_traces.sh" "$1" "$2" 400
