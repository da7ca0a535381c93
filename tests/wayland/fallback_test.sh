#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without the layer shell (--no-layer-shell, as on a compositor that has none) the
# saver is a full-screen Qt window per output on Qt's Wayland platform, with one
# line on standard error, and SIGTERM ends it (by that signal, after its
# clean-up). Its input handlers are the X11 saver's (tested there); on headless
# sway a key sent by wtype does not always reach a Qt window, so this test does not
# lean on it.
source "$(dirname "$0")/sway_common.sh"
start_sway 640x480
add_output 400x300 640
second=$NEW_OUTPUT

start_orvi /s --no-layer-shell
until_true 10 drawing_on HEADLESS-1 || fail "no figures in the fallback window"
goes_on_drawing HEADLESS-1 || fail "the fallback window shows no further figures"
until_true 10 black_on "$second" || fail "$second is not black"
[ "$(grep -c 'no layer shell' "$WORK/orvi.err")" = 1 ] || fail "stderr: $(cat "$WORK/orvi.err")"
# The windows' own full-screen flags, not the workspaces'.
fullscreen=$(swaymsg -t get_tree -r | awk '/"fullscreen_mode"/ { mode = $2 }
  /"app_id": "orvi"/ && mode ~ /^1/ { n++ } END { print n + 0 }')
[ "$fullscreen" = 2 ] || fail "$fullscreen full-screen windows, not 2"
kill -TERM $ORVI_PID
wait_exit $ORVI_PID 5
[ "$RC" = 143 ] || fail "status $RC after SIGTERM, not 128 + 15"
echo "PASS"
