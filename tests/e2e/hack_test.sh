#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# As an XScreenSaver hack: -root draws into $XSCREENSAVER_WINDOW and ends on
# SIGTERM; -window-id wins over it; a destroyed window ends the hack; bad options
# are refused; options never touch the saved settings.
source "$(dirname "$0")/xvfb_common.sh"
start_xvfb 1024x768

rc=0
"$ORVI" -root --speed 10 2>"$WORK/err" || rc=$?
[ "$rc" = 2 ] || fail "--speed 10 gave status $rc"
echo "bad option: $(cat "$WORK/err")"

foreign_window 700x500+10+10
daemon_window=$FOREIGN_ID
XSCREENSAVER_WINDOW=$daemon_window "$ORVI" -root --speed 9 --black &
hack=$!
STARTED+=($hack)
sleep 2.5
alive $hack || fail "the hack ended by itself"
[ "$(child_size "$daemon_window")" = 700x500 ] || fail "not drawing into XSCREENSAVER_WINDOW"
import -window root "$WORK/shot.png"
n=$(colours "$WORK/shot.png" 700x500+10+10)
echo "hack window: $n colours"
[ "$n" -gt 2 ] || fail "nothing drawn"
t0=$(now_ms)
kill -TERM $hack
wait_exit $hack 2
echo "SIGTERM to exit: $(($(now_ms) - t0)) ms"
[ "$RC" = 0 ] || fail "exit status $RC after SIGTERM"
if [ -f "$XDG_CONFIG_HOME/Quilmor/settings.ini" ]; then
  ! grep -qi '^speed=9' "$XDG_CONFIG_HOME/Quilmor/settings.ini" || fail "--speed was saved"
fi

# The settings program's preview: the variable and --window-id both given.
foreign_window 320x240+750+10
preview_window=$FOREIGN_ID
preview_pid=$FOREIGN_PID
XSCREENSAVER_WINDOW=$daemon_window "$ORVI" -root --window-id "$preview_window" &
hack=$!
STARTED+=($hack)
sleep 1.5
[ "$(child_size "$preview_window")" = 320x240 ] || fail "--window-id did not win"
[ -z "$(child_size "$daemon_window")" ] || fail "drew into the variable's window as well"
t0=$(now_ms)
kill "$preview_pid"
wait_exit $hack 1
echo "window destroyed to exit: $(($(now_ms) - t0)) ms"
[ "$RC" = 0 ] || fail "exit status $RC"
echo "PASS"
