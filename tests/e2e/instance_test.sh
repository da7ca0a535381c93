#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One saver and one dialog at a time: a second /s ends at once, /s or /c while the
# dialog is open brings the dialog forward, and a crashed saver does not block the
# next one.
source "$(dirname "$0")/xvfb_common.sh"
start_xvfb 1024x768

"$ORVI" /s &
first=$!
STARTED+=($first)
wait_for 10 "the first saver's window" titled "orvi Screen Saver"
still_alive $first "first saver died"
t0=$(now_ms)
"$ORVI" /s &
second=$!
wait_exit $second 2
echo "second /s ended in $(($(now_ms) - t0)) ms with status $RC"
[ "$RC" = 0 ] || fail "second saver status $RC"
still_alive $first "the second start disturbed the first saver"
[ "$(xdotool search --name '^orvi Screen Saver$' | wc -l)" = 1 ] || fail "two saver windows"

# A saver killed outright leaves its socket behind.
kill -KILL $first
wait $first 2>/dev/null || true
wait_for 5 "the killed saver's window to go" eval '! titled "orvi Screen Saver"'
"$ORVI" /s &
third=$!
STARTED+=($third)
wait_for 10 "the next saver's window" titled "orvi Screen Saver"
still_alive $third "a stale socket blocked the next saver"
kill -TERM $third
wait_exit $third 3

"$ORVI" /c &
dialog=$!
STARTED+=($dialog)
wait_for 10 "the settings dialog" titled "Orvi Configure"
for sw in /s /c; do
  t0=$(now_ms)
  "$ORVI" $sw &
  other=$!
  wait_exit $other 2
  echo "$sw with the dialog open ended in $(($(now_ms) - t0)) ms"
  [ "$RC" = 0 ] || fail "$sw with the dialog open: status $RC"
done
xdotool search --name '^orvi Screen Saver$' >/dev/null 2>&1 && fail "a saver started over the dialog"
[ "$(xdotool search --name '^Orvi Configure$' | wc -l)" = 1 ] || fail "a second dialog opened"
kill -TERM $dialog 2>/dev/null || true
echo "PASS"
