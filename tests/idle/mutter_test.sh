#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `orvi --idle 2s` on a headless mutter under a session bus of its own: the
# watcher takes GNOME's idle monitor (mutter has no other idle protocol), the
# saver comes after two idle seconds and stays; ended from outside, it comes again
# two seconds later, not at once, although the session is still idle.
set -euo pipefail
source "$(dirname "$0")/../support/process_waits.sh"
BUILD_DIR=${1:?usage: $0 BUILD_DIR}
ORVI="$BUILD_DIR/src/host/orvi"
[ -x "$ORVI" ] || { echo "no orvi binary at $ORVI" >&2; exit 1; }
command -v mutter >/dev/null || { echo "SKIP: mutter is not installed"; exit 77; }

# shellcheck disable=SC2034 # read by headless_common.sh
COMPOSITOR_LOG=mutter.log
source "$(dirname "$0")/headless_common.sh"
source "$(dirname "$0")/idle_common.sh"

mkdir -p "$WORK/run" "$WORK/config"
chmod 700 "$WORK/run"
unset DISPLAY QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config" HOME="$WORK"
start_bus
mutter --headless --wayland --no-x11 --virtual-monitor 640x480 --wayland-display orvi-mutter \
  >"$WORK/mutter.log" 2>&1 &
STARTED+=($!)
MUTTER_PID=$!
idle_monitor() {
  gdbus call --session -d org.gnome.Mutter.IdleMonitor -o /org/gnome/Mutter/IdleMonitor/Core \
    -m org.gnome.Mutter.IdleMonitor.GetIdletime
}
wait_for 20 "mutter's idle monitor" idle_monitor
export WAYLAND_DISPLAY=orvi-mutter

start_watcher 2s
wait_for 5 "the watcher's line" watcher_said "org.gnome.Mutter.IdleMonitor"
wait_for 8 "the saver after idleness" saver_runs
stays_then_comes_again "$MUTTER_PID" mutter "the saver after the next two seconds"
echo "PASS"
