#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without the layer shell (--no-layer-shell, as on a compositor that has none) the
# saver is a full-screen Qt window per output on Qt's Wayland platform, with one
# line on standard error, and SIGTERM ends it (by that signal, after its
# clean-up). Its input handlers are the X11 saver's (tested there); on headless
# sway a key sent by wtype does not always reach a Qt window, so this test does not
# lean on it. The pointer is hidden over the windows, as over the overlays: the
# program's own requests say so, since sway's screenshots show no cursor.
source "$(dirname "$0")/sway_common.sh"
start_sway 640x480
add_output 400x300 640
second=$NEW_OUTPUT
start_pointer

start_orvi /s --no-layer-shell
until_true 10 drawing_on HEADLESS-1 || fail "no figures in the fallback window"
goes_on_drawing HEADLESS-1 || fail "the fallback window shows no further figures"
until_true 10 black_on "$second" || fail "$second is not black"
# One line, which says that the option asked for it: this compositor has the layer shell.
said="orvi: --no-layer-shell asks for no layer shell; the saver shows as full-screen windows, which other windows may cover"
[ "$(cat "$WORK/orvi.err")" = "$said" ] || fail "stderr: $(cat "$WORK/orvi.err")"
# The windows' own full-screen flags, not the workspaces'.
fullscreen=$(swaymsg -t get_tree -r | awk '/"fullscreen_mode"/ { mode = $2 }
  /"app_id": "orvi"/ && mode ~ /^1/ { n++ } END { print n + 0 }')
[ "$fullscreen" = 2 ] || fail "$fullscreen full-screen windows, not 2"
kill -TERM $ORVI_PID
wait_exit $ORVI_PID 5
[ "$RC" = 143 ] || fail "status $RC after SIGTERM, not 128 + 15"

# The cursor that the program last asked for once the pointer came in: none.
WAYLAND_DEBUG=client start_orvi /s --no-layer-shell
until_true 10 drawing_on HEADLESS-1 || fail "no figures in the fallback window"
pointer nudge
entered() { grep -qE '^\[[ 0-9.]+\] wl_pointer@[0-9]+\.enter\(' "$WORK/orvi.err"; }
until_true 5 entered || fail "the pointer never entered the saver's windows"
sleep 0.5
cursor=$(awk '/^\[[ 0-9.]+\] wl_pointer@[0-9]+\.enter\(/ { entered = 1; last = "none asked for" }
  entered && /-> wl_pointer@[0-9]+\.set_cursor\(/ { last = $0 } END { print last }' "$WORK/orvi.err")
[[ "$cursor" == *"set_cursor("*", nil, 0, 0)" ]] || fail "the pointer shows over the saver: $cursor"
alive $ORVI_PID || fail "the pointer's coming in ended the saver"
echo "PASS"
