#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Outputs while the saver runs: one added gets a black cover, and a new scale on the
# drawing output gives it buffers at that scale (a wrong size would end the
# connection). --output names the output that draws.
source "$(dirname "$0")/sway_common.sh"
start_sway 640x480

start_orvi /s
until_true 10 drawing_on HEADLESS-1 || fail "no figures"
add_output 400x300 640
second=$NEW_OUTPUT
until_true 10 black_on "$second" || fail "the added output $second is not covered"

swaymsg output HEADLESS-1 scale 2 >/dev/null
until_true 10 eval '[ "$(swaymsg -t get_outputs -r | grep -c "\"scale\": 2.0")" = 1 ]' ||
  fail "sway did not take the scale"
# A fresh picture at the new size, drawn again.
until_true 10 drawing_on HEADLESS-1 || fail "no figures after the scale change"
alive $ORVI_PID || fail "the saver ended on the scale change: $(cat "$WORK/orvi.err")"
wtype -s 30 -k space
wait_exit $ORVI_PID 5
[ "$RC" = 0 ] || fail "status $RC"

start_orvi /s --output "$second"
until_true 10 drawing_on "$second" || fail "--output $second does not draw there"
until_true 10 black_on HEADLESS-1 || fail "HEADLESS-1 is not black with --output $second"
wtype -s 30 -k space
wait_exit $ORVI_PID 5

start_orvi /s --output NOSUCH-1
until_true 10 drawing_on HEADLESS-1 || fail "an unknown --output does not fall back to the first"
grep -q 'no output is called "NOSUCH-1"; drawing on "HEADLESS-1"' "$WORK/orvi.err" ||
  fail "no line for the unknown output: $(cat "$WORK/orvi.err")"
kill -TERM $ORVI_PID
wait_exit $ORVI_PID 5

# A name with control characters reaches the terminal escaped, as every outside
# text in a message does.
start_orvi /s --output $'DP\e]0;owned\a-1'
until_true 10 drawing_on HEADLESS-1 || fail "an unknown --output does not fall back to the first"
until_true 5 test -s "$WORK/orvi.err" || fail "no line for the unknown output"
said='orvi: no output is called "DP\x1b]0;owned\x07-1"; drawing on "HEADLESS-1"'
[ "$(cat "$WORK/orvi.err")" = "$said" ] || fail "said: $(cat -v "$WORK/orvi.err")"
echo "PASS"
