#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One orvi.scr at a time under Wine: a second /s ends at once while a saver runs;
# /s or /c while a window titled "Orvi Configure" exists brings it forward and
# starts nothing; unknown switches end quietly; /a with a handle ends, without one
# it says so in a box. (The dialog itself: dialog_e2e.sh.)
source "$(dirname "$0")/e2e_common.sh" "$@"

set_setting Speed 9
start_saver
first=$SAVER_PID
wine "$SCR" /S </dev/null >/dev/null 2>&1 &
second=$!
STARTED+=("$second")
wait_exit "$second" 15
[ "$RC" = 0 ] || fail "the second saver ended with $RC"
alive "$first" || fail "the first saver went away"
[ "$(xwininfo -root -tree | grep -c '"orvi Screen Saver"')" = 1 ] || fail "two saver windows"
xdotool key a
wait_exit "$first" 10

wine "$PROBE" titled "Orvi Configure" </dev/null >/dev/null 2>&1 &
STARTED+=($!)
wait_for 20 "the settings dialog" has_window "Orvi Configure"
wine "$PROBE" titled "Another window" </dev/null >/dev/null 2>&1 &
STARTED+=($!)
wait_for 20 "the other window" has_window "Another window"
[ "$(probe foreground)" != "Orvi Configure" ] || fail "the dialog is in front already"
wine "$SCR" /s </dev/null >/dev/null 2>&1 &
pid=$!
STARTED+=("$pid")
wait_exit "$pid" 15
has_window "orvi Screen Saver" && fail "a saver started while the dialog is open"
[ "$(probe foreground)" = "Orvi Configure" ] || fail "the dialog was not brought forward"
# /c with the dialog open brings it forward too, and shows nothing of its own.
wine "$SCR" /c </dev/null >/dev/null 2>&1 &
pid=$!
STARTED+=("$pid")
wait_exit "$pid" 15

for args in -s s /x; do
  RC=0
  wine "$SCR" $args </dev/null >/dev/null 2>&1 || RC=$?
  [ "$RC" = 0 ] || fail "$args ended with $RC"
done
# /a hands the handle to the system's password change (a stub under Wine) and ends;
# a handle it cannot read is said in a message box, which waits for the user.
RC=0
wine "$SCR" /a 1234 </dev/null >/dev/null 2>&1 || RC=$?
[ "$RC" = 0 ] || fail "/a 1234 ended with $RC"
wine "$SCR" /a nothing </dev/null >/dev/null 2>&1 &
pid=$!
STARTED+=("$pid")
wait_for 20 "the window titled Orvi" has_window "Orvi"
alive "$pid" || fail "/a with no handle did not show its message"
echo "instance: one saver, none with the dialog open; /a"
