#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi /s covers the screen with figures, stays without input, tolerates three mouse
# moves and closes on the fourth; a key and a click close it too; a signal ends it
# as that signal.
source "$(dirname "$0")/xvfb_common.sh"
start_xvfb 1024x768

# start_saver: orvi /s, up and drawing; sets SAVER.
start_saver() {
  "$ORVI" /s 2>>"$WORK/saver.err" &
  SAVER=$!
  STARTED+=($SAVER)
  wait_for 10 "the saver's window" titled "orvi Screen Saver"
  wait_for 10 "the saver to draw" drawing
  still_alive $SAVER "the saver closed by itself"
}

xdotool mousemove 500 400
start_saver
# Without input it goes on drawing, figure after figure.
for figure in 1 2 3 4 5; do
  wait_for 10 "the saver to go on drawing" drawing
  still_alive $SAVER "the saver closed by itself without input"
done
has_figures || fail "the screen is not covered with figures"
echo "screen after five figures: $(colours "$WORK/shot.png") colours"
size=$(xwininfo -root -tree | grep '"orvi Screen Saver"' | grep -o '[0-9]*x[0-9]*+0+0' | head -n1)
[ "$size" = "1024x768+0+0" ] || fail "the saver does not cover the screen: '$size'"

# The saver handles its input between figures: once it has drawn again after a
# move, that move has been counted.
for x in 520 540 560; do
  xdotool mousemove $x 400
  wait_for 10 "the saver to draw after a move" drawing
done
still_alive $SAVER "three mouse moves closed the saver"
t0=$(now_ms)
xdotool mousemove 600 400
wait_exit $SAVER 3
echo "fourth move to exit: $(($(now_ms) - t0)) ms"
[ "$RC" = 0 ] || fail "exit status $RC"

for input in "key x" "click 1"; do
  start_saver
  t0=$(now_ms)
  xdotool $input
  wait_exit $SAVER 3
  echo "$input to exit: $(($(now_ms) - t0)) ms"
  [ "$RC" = 0 ] || fail "exit status $RC after $input"
done

# Ended by a signal, the saver cleans up and then ends by that signal, as a shell
# sees it: 128 + its number.
for sig in TERM:143 INT:130 HUP:129; do
  start_saver
  kill -"${sig%:*}" $SAVER
  wait_exit $SAVER 3
  [ "$RC" = "${sig#*:}" ] || fail "SIG${sig%:*} gave status $RC"
done
echo "PASS"
