#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi /p ID draws inside another client's window, fills it, follows its size and
# ends within a second of its destruction; an id that names no window ends at once.
source "$(dirname "$0")/xvfb_common.sh"
start_xvfb 1024x768

t0=$(now_ms)
rc=0
"$ORVI" /p 12345 2>"$WORK/err" || rc=$?
echo "/p 12345: status $rc in $(($(now_ms) - t0)) ms: $(cat "$WORK/err")"
[ "$rc" = 2 ] || fail "/p 12345 gave status $rc"
[ "$(wc -l <"$WORK/err")" = 1 ] || fail "expected one line on standard error"

foreign_window 400x300+20+20
"$ORVI" /p $((FOREIGN_ID)) &
preview=$!
STARTED+=($preview)
wait_for 10 "a 400x300 picture in the pane" has_child "$FOREIGN_ID" 400x300
wait_for 10 "figures in the pane" has_figures 400x300+20+20
still_alive $preview "the preview ended by itself"
echo "preview pane: $(colours "$WORK/shot.png" 400x300+20+20) colours"

xdotool windowsize "$FOREIGN_ID" 300 200
wait_for 3 "the picture to follow the resize to 300x200" has_child "$FOREIGN_ID" 300x200

t0=$(now_ms)
kill "$FOREIGN_PID"
wait_exit $preview 1
echo "pane destroyed to exit: $(($(now_ms) - t0)) ms"
[ "$RC" = 0 ] || fail "exit status $RC"
echo "PASS"
