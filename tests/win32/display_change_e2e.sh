#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi.scr /s under Wine follows a change of the screen's resolution: on an X
# server that can change its size (Xephyr, inside the test's Xvfb), a program
# changes the display settings as the system's own settings do, Wine tells every
# window (WM_DISPLAYCHANGE), and the saver then covers the new screen, smaller or
# larger, and goes on drawing.
source "$(dirname "$0")/e2e_common.sh" "$@"
if ! command -v Xephyr >/dev/null; then
  echo "Xephyr is missing (xserver-xephyr)"
  exit 77
fi

# The wineserver keeps the display it started on: it starts again on Xephyr's.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
fd_file="$WORK/xephyr.fd"
Xephyr -displayfd 3 -screen 1024x768 -br -nolisten tcp -noreset 3>"$fd_file" >/dev/null 2>&1 &
STARTED+=($!)
wait_for 10 "the display number" test -s "$fd_file"
DISPLAY=":$(head -n1 "$fd_file")"
export DISPLAY
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd /c exit >/dev/null 2>&1 </dev/null

set_setting Speed 9
start_saver
after_two_figures
for size in 800x600 1280x960; do
  width=${size%x*}
  height=${size#*x}
  # A refusal shows what the probe and Wine said: without the probe's code, Wine itself failed.
  wine "$PROBE" set-mode "$width" "$height" </dev/null >"$WORK/set-mode.out" 2>&1 ||
    fail "the display settings refused $size: $(tr -d '\r' <"$WORK/set-mode.out" | tail -n 5)"
  covers() {
    read -r left top w h _ < <(probe find "orvi Screen Saver")
    [ "$left $top $w $h" = "0 0 $width $height" ]
  }
  wait_for 10 "the saver to cover the screen" covers
  xwininfo -root -tree | grep -q "\"orvi Screen Saver\".* ${size}+0+0" ||
    fail "no X window of the new size $size"
  after_two_figures
  alive "$SAVER_PID" || fail "the saver ended with the change to $size"
  echo "after the change to $size the saver covers the screen and draws"
done
# The far corner of the larger screen is the saver's, not the bare black root.
corner=$(import -window root -crop 200x150+1080+810 +repage png:- | convert png:- -format '%[fx:maxima]' info:)
[ "$corner" != 0 ] || fail "the part of the screen that grew is left black"
xdotool key a
wait_exit "$SAVER_PID" 10 "the saver after a key"
echo "display change: the saver follows the screen's new sizes"
