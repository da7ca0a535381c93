#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `orvi --idle 2s` on a headless KWin, which offers ext-idle-notify-v1: the saver
# comes after two idle seconds and stays; ended from outside, it comes again after
# the next two. KWin's binary carries a file capability that exec may refuse in a
# container, so a plain copy of it runs.
set -euo pipefail
source "$(dirname "$0")/../support/process_waits.sh"
BUILD_DIR=${1:?usage: $0 BUILD_DIR}
ORVI="$BUILD_DIR/src/host/orvi"
[ -x "$ORVI" ] || { echo "no orvi binary at $ORVI" >&2; exit 1; }
KWIN=$(command -v kwin_wayland || true)
[ -n "$KWIN" ] || { echo "SKIP: kwin_wayland is not installed"; exit 77; }

# shellcheck disable=SC2034 # read by headless_common.sh
COMPOSITOR_LOG=kwin.log
source "$(dirname "$0")/headless_common.sh"
source "$(dirname "$0")/idle_common.sh"

mkdir -p "$WORK/run" "$WORK/config" "$WORK/kwin"
chmod 700 "$WORK/run"
# The copy keeps the name: KWin's platform plugin looks for it.
cp "$KWIN" "$WORK/kwin/kwin_wayland"
env -i PATH="$PATH" HOME="$WORK" XDG_RUNTIME_DIR="$WORK/run" \
  "$WORK/kwin/kwin_wayland" --virtual --socket orvi-kwin --no-lockscreen --no-global-shortcuts \
  >"$WORK/kwin.log" 2>&1 &
STARTED+=($!)
KWIN_PID=$!
wait_for 20 "KWin's socket" test -S "$WORK/run/orvi-kwin"
unset DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config"
export WAYLAND_DISPLAY="$WORK/run/orvi-kwin"
start_bus

# Counted from before the start: on a busy machine the watcher's line may come late,
# and its two seconds only begin once it has taken its source.
started=$(now_ms)
start_watcher 2s
wait_for 5 "the watcher's line" watcher_said "ext-idle-notify-v1"
away_until $((started + 1500)) "before two idle seconds"
wait_for 6 "the saver after idleness" saver_runs
stays_then_comes_again "$KWIN_PID" KWin "the saver after the next idle period"
echo "PASS"
