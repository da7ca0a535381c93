#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi.scr /s under Wine: it covers the screen, keeps the system's screen saver off
# while it runs, draws, and closes on a key, on a click and on the fourth mouse
# move (the window's first move event comes with its creation) but not the third;
# the flag comes back and a setting of the wrong type is repaired in the registry.
source "$(dirname "$0")/e2e_common.sh" "$@"

set_setting Speed 9
wine reg add 'HKCU\Software\Quilmor\Orvi' /v Style /t REG_DWORD /d 3 /f >/dev/null 2>&1
[ "$(probe active)" = 1 ] || fail "the screen saver should be active before the start"

# A key.
start_saver
read -r left top width height pid < <(probe find "orvi Screen Saver")
[ "$left $top $width $height" = "0 0 1024 768" ] ||
  fail "the saver covers $width x $height at $left,$top, not the screen"
xwininfo -root -tree | grep -q '"orvi Screen Saver".* 1024x768+0+0' ||
  fail "no X window of the screen's size"
[ "$(probe active)" = 0 ] || fail "the system's screen saver is not turned off while it runs"
after_two_figures
[ "$(colours)" -ge 3 ] || fail "the screen shows no figures"
import -window root "$WORK/saver.png"
xdotool key a
wait_exit "$SAVER_PID" 10 "the saver after a key"
[ "$RC" = 0 ] || fail "the saver ended with $RC"
[ "$(probe active)" = 1 ] || fail "the screen saver flag was not given back"
wine reg query 'HKCU\Software\Quilmor\Orvi' /v Style | tr -d '\r' | grep -q 'REG_SZ *2$' ||
  fail "the REG_DWORD style was not repaired to the text 2"

# A click.
start_saver
after_two_figures
xdotool click 1
wait_exit "$SAVER_PID" 10 "the saver after a click"

# Mouse moves: with the one at creation, two more make three, which it tolerates.
xdotool mousemove 100 100
start_saver
after_two_figures
move_pointer 300 300
move_pointer 500 300
alive "$SAVER_PID" || fail "the saver closed on the third mouse move"
xdotool mousemove 500 500
wait_exit "$SAVER_PID" 10 "the saver after the fourth move"
[ "$(probe active)" = 1 ] || fail "the screen saver flag was not given back"
echo "saver: covers, draws, closes on a key, a click and the fourth move"
