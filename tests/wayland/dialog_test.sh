#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The settings dialog on Qt's Wayland platform: a window of sway's with its preview
# drawing, named by the desktop entry's id so that docks find its icon, and no
# saver starts while it is open.
source "$(dirname "$0")/sway_common.sh"
start_sway 640x480

start_orvi /c
dialog_up() { swaymsg -t get_tree | grep -q '"name": "Orvi Configure"'; }
until_true 10 dialog_up || fail "no dialog window in sway's tree: $(cat "$WORK/orvi.err")"
swaymsg -t get_tree | grep -q '"app_id": "orvi"' ||
  fail "the dialog's application id is not orvi: $(swaymsg -t get_tree | grep '"app_id"')"
# The dialog's own preview draws: the screen goes on changing by itself.
until_true 10 eval '[ "$(colours HEADLESS-1)" -ge 3 ]' || fail "the dialog is not painted"
goes_on_drawing HEADLESS-1 || fail "the preview does not draw"
"$ORVI" /s 2>"$WORK/second.err" &
second=$!
wait_exit $second 5
[ "$RC" = 0 ] || fail "/s with the dialog open: status $RC"
alive $ORVI_PID || fail "the dialog ended"
echo "PASS"
