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
wait_for 10 "the hack's picture in XSCREENSAVER_WINDOW" has_child "$daemon_window" 700x500
wait_for 10 "figures in XSCREENSAVER_WINDOW" has_figures 700x500+10+10
still_alive $hack "the hack ended by itself"
echo "hack window: $(colours "$WORK/shot.png" 700x500+10+10) colours"
t0=$(now_ms)
kill -TERM $hack
wait_exit $hack 2
echo "SIGTERM to exit: $(($(now_ms) - t0)) ms"
[ "$RC" = 143 ] || fail "exit status $RC after SIGTERM, not 128 + 15"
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
wait_for 10 "the picture in the --window-id window" has_child "$preview_window" 320x240
[ -z "$(child_size "$daemon_window")" ] || fail "drew into the variable's window as well"
t0=$(now_ms)
kill "$preview_pid"
wait_exit $hack 1
echo "window destroyed to exit: $(($(now_ms) - t0)) ms"
[ "$RC" = 0 ] || fail "exit status $RC"

# A window that is gone, named either way, is refused with one line.
for how in "--window-id" "XSCREENSAVER_WINDOW"; do
  rc=0
  if [ "$how" = --window-id ]; then
    "$ORVI" --window-id "$preview_window" 2>"$WORK/err" || rc=$?
  else
    XSCREENSAVER_WINDOW=$preview_window "$ORVI" -root 2>"$WORK/err" || rc=$?
  fi
  [ "$rc" = 2 ] || fail "a destroyed window through $how gave status $rc"
  grep -q "does not exist" "$WORK/err" || fail "through $how: $(cat "$WORK/err")"
  grep -q "no X11 display" "$WORK/err" && fail "through $how the display was not reached"
done
echo "PASS"
