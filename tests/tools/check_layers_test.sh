#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/check-layers fails on an include that crosses a layer, in each place the
# rules name, and passes the same tree without it.
set -euo pipefail
check=${1:?usage: $0 CHECK_LAYERS}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

plant() {  # plant FILE LINE: a tree with one file holding that line
  rm -rf "$work/src" "$work/tools"
  mkdir -p "$work/tools"
  printf '// a tool\n' >"$work/tools/some_tool.h"
  mkdir -p "$work/src/$(dirname "$1")"
  printf '// a unit\n#include <cstdint>\n%s\n' "$2" >"$work/src/$1"
}

expect() {  # expect STATUS DESCRIPTION
  local rc=0
  bash "$check" "$work" >"$work/out" 2>&1 || rc=$?
  if [ "$rc" != "$1" ]; then
    echo "FAIL: $2: status $rc, not $1"
    cat "$work/out"
    exit 1
  fi
}

plant engine/clean.h '#include "engine/types.h"'
expect 0 "a core file that includes the core"
plant toolkit/view.h '#include <QImage>'
expect 0 "the toolkit including Qt"
plant cli/options.h '#include "engine/divisor.h"'
expect 0 "the tools' option parsing including the divisors"
plant rules/clean.cpp '#include "cli/arguments.h"'
expect 0 "the host rules including the option parsing"
plant host/clean.cpp '#include "host/saver_window.h"'
expect 0 "a host including itself"
plant wayland/clean.h '#include "session/single_instance.h"'
expect 0 "a host including the session's services"
plant linux/main.cpp '#include "wayland/wayland_host.h"'
expect 0 "the entry including a host"
plant toolkit/clean.cpp '#include <linux/input.h>'
expect 0 "a toolkit including a kernel header"

plant engine/planted.h '#include <QImage>'
expect 1 "Qt below the toolkit"
plant figures/planted.cpp '#  include <X11/Xlib.h>'
expect 1 "X11 in a figure"
plant settings/planted.h '#include <windows.h>'
expect 1 "Win32 in the settings"
plant rules/planted.cpp '#include "toolkit/image_surface.h"'
expect 1 "the toolkit in the host rules"
plant rules/planted.h '#include "host/saver_window.h"'
expect 1 "a host in the host rules"
plant engine/planted.cpp '#ifdef _WIN32'
expect 1 "a platform test in the core"
plant toolkit/planted.cpp '#include "host/surface_view.h"'
expect 1 "a host in the toolkit"
plant win32/planted.cpp '#include "winhost/startup.h"'
expect 1 "a host in the Win32 toolkit"
plant trace/planted.cpp '#include "some_tool.h"'
expect 1 "a tool in the core"
plant cli/planted.h '#include "engine/engine.h"'
expect 1 "the engine in the tools' option parsing"
plant cli/planted.cpp '#include "settings/store.h"'
expect 1 "the settings in the tools' option parsing"
plant rules/planted.cpp '#include "trace/trace_writer.h"'
expect 1 "the trace support in the host rules"
plant posix/planted.cpp '#include "host/program.h"'
expect 1 "a host in the POSIX store"
plant session/planted.cpp '#include "host/saver_window.h"'
expect 1 "a host in the session's services"
plant settings/planted.cpp '#include "session/unix_signals.h"'
expect 1 "the session's services in the core"
plant wayland/planted.h '#include "host/single_instance.h"'
expect 1 "the X11 host in the Wayland host"
plant idle/planted.cpp '#  include "host/program.h"'
expect 1 "the X11 host in the idle watcher"
plant host/planted.cpp '#include "wayland/wayland_host.h"'
expect 1 "the Wayland host in the X11 host"
plant host/planted.h '#include "idle/idle_watcher.h"'
expect 1 "the idle watcher in the X11 host"
plant winhost/planted.cpp '#include "host/saver_system.h"'
expect 1 "the X11 host in the Windows host"
plant web/planted.cpp '#include "winhost/startup.h"'
expect 1 "the Windows host in the web page"
plant host/planted.cpp '#include "linux/main.h"'
expect 1 "the entry in a host"
plant toolkit/planted.cpp '#include "idle/idle_watcher.h"'
expect 1 "the idle watcher in the toolkit"
echo "PASS"
