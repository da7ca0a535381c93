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
sleep 2.5
alive $preview || fail "the preview ended by itself"
[ "$(child_size "$FOREIGN_ID")" = 400x300 ] || fail "picture is $(child_size "$FOREIGN_ID"), not 400x300"
import -window root "$WORK/shot.png"
n=$(colours "$WORK/shot.png" 400x300+20+20)
echo "preview pane: $n colours"
[ "$n" -gt 2 ] || fail "nothing drawn in the pane"

xdotool windowsize "$FOREIGN_ID" 300 200
for i in $(seq 60); do
  [ "$(child_size "$FOREIGN_ID")" = 300x200 ] && break
  sleep 0.05
done
[ "$(child_size "$FOREIGN_ID")" = 300x200 ] || fail "picture did not follow the resize"

t0=$(now_ms)
kill "$FOREIGN_PID"
wait_exit $preview 1
echo "pane destroyed to exit: $(($(now_ms) - t0)) ms"
[ "$RC" = 0 ] || fail "exit status $RC"
echo "PASS"
