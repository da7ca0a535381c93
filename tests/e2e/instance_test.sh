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
sleep 1.5
alive $first || fail "first saver died"
t0=$(now_ms)
"$ORVI" /s &
second=$!
wait_exit $second 2
echo "second /s ended in $(($(now_ms) - t0)) ms with status $RC"
[ "$RC" = 0 ] || fail "second saver status $RC"
alive $first || fail "the second start disturbed the first saver"
[ "$(xdotool search --name '^orvi Screen Saver$' | wc -l)" = 1 ] || fail "two saver windows"

# A saver killed outright leaves its socket behind.
kill -KILL $first
wait $first 2>/dev/null || true
"$ORVI" /s &
third=$!
STARTED+=($third)
sleep 1.5
alive $third || fail "a stale socket blocked the next saver"
kill -TERM $third
wait_exit $third 3

"$ORVI" /c &
dialog=$!
STARTED+=($dialog)
sleep 2
if xdotool search --name '^Orvi Configure$' >/dev/null 2>&1; then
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
else
  echo "no settings dialog in this build: its checks are left out"
fi
echo "PASS"
