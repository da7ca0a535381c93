#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi /s covers the screen with figures, stays without input, tolerates three mouse
# moves and closes on the fourth; a key and a click close it too.
source "$(dirname "$0")/xvfb_common.sh"
start_xvfb 1024x768

xdotool mousemove 500 400
"$ORVI" /s 2>"$WORK/saver.err" &
saver=$!
STARTED+=($saver)
sleep 10
alive $saver || fail "the saver closed by itself within 10 s"
import -window root "$WORK/shot.png"
n=$(colours "$WORK/shot.png")
echo "screen after 10 s: $n colours"
[ "$n" -gt 2 ] || fail "the screen is not covered with figures ($n colours)"
size=$(xwininfo -root -tree | grep '"orvi Screen Saver"' | grep -o '[0-9]*x[0-9]*+0+0' | head -n1)
[ "$size" = "1024x768+0+0" ] || fail "the saver does not cover the screen: '$size'"

for x in 520 540 560; do
  xdotool mousemove $x 400
  sleep 0.3
done
alive $saver || fail "three mouse moves closed the saver"
t0=$(now_ms)
xdotool mousemove 600 400
wait_exit $saver 3
echo "fourth move to exit: $(($(now_ms) - t0)) ms"
[ "$RC" = 0 ] || fail "exit status $RC"

for input in "key x" "click 1"; do
  "$ORVI" /s &
  saver=$!
  STARTED+=($saver)
  sleep 1.5
  alive $saver || fail "saver died before input"
  t0=$(now_ms)
  xdotool $input
  wait_exit $saver 3
  echo "$input to exit: $(($(now_ms) - t0)) ms"
  [ "$RC" = 0 ] || fail "exit status $RC after $input"
done

"$ORVI" /s &
saver=$!
STARTED+=($saver)
sleep 1.5
kill -TERM $saver
wait_exit $saver 3
[ "$RC" = 0 ] || fail "SIGTERM gave status $RC"
echo "PASS"
