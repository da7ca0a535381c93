#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# As an XScreenSaver hack the program takes its settings from its command line
# alone: the settings the dialog stored are not used (XScreenSaver leaves an option
# at its default off the line), and -fps shows the frame rate in a corner.
source "$(dirname "$0")/xvfb_common.sh"
start_xvfb 800x600

# Stored: a black background, never cleared. The hack must not see either.
mkdir -p "$XDG_CONFIG_HOME/Quilmor"
printf '[orvi]\nSpeed=1\nBackground=1\nConnected=1\nClearFreq=000\nStyle=2\n' \
  >"$XDG_CONFIG_HOME/Quilmor/settings.ini"
cp "$XDG_CONFIG_HOME/Quilmor/settings.ini" "$WORK/stored"

foreign_window 400x300+10+10
window=$FOREIGN_ID
area=400x300+10+10

# The most frequent colour of the area: the background. (sed reads to the end: a
# head that stopped early would end sort with SIGPIPE once the histogram of a busy
# picture outgrows the pipe, and fail the script.)
background() {
  convert "$1" -crop "$area" +repage -format %c histogram:info:- | sort -rn | sed -n 1p |
    grep -o '#[0-9A-F]\{6\}' | head -n1
}
# Pure white pixels in a part of the screen (the overlay's text).
white_pixels() {
  convert "$1" -crop "$2" +repage -fx 'r==1 && g==1 && b==1' -format '%[fx:round(mean*w*h)]' info:
}
# shoot_until SECONDS CHECK: photographs the screen until CHECK FILE holds.
shoot_until() {
  local limit=$1 check=$2 deadline
  deadline=$(($(now_ms) + limit * 1000))
  while :; do
    import -window root "$WORK/shot.png"
    "$check" "$WORK/shot.png" && return 0
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
drawn() { [ "$(colours "$1" "$area")" -gt 2 ]; }

"$ORVI" -window-id "$window" --speed 9 &
hack=$!
STARTED+=($hack)
shoot_until 10 drawn || fail "the hack drew nothing"
bg=$(background "$WORK/shot.png")
echo "without --black: background $bg"
[ "$bg" != "#000000" ] || fail "the stored black background was used"
kill -TERM $hack
wait_exit $hack 3

overlay=150x34+12+274
has_overlay() { drawn "$1" && [ "$(white_pixels "$1" "$overlay")" -gt 20 ]; }
"$ORVI" -window-id "$window" --speed 9 --black -fps -mono -install -visual default &
hack=$!
STARTED+=($hack)
shoot_until 10 has_overlay || fail "no frame-rate overlay in the bottom-left corner"
bg=$(background "$WORK/shot.png")
echo "with --black -fps: background $bg, $(white_pixels "$WORK/shot.png" "$overlay") white pixels of text"
[ "$bg" = "#000000" ] || fail "--black was not used"
[ "$(white_pixels "$WORK/shot.png" 150x34+250+14)" -eq 0 ] || fail "text outside the corner"
kill -TERM $hack
wait_exit $hack 3
[ "$RC" = 143 ] || fail "exit status $RC after SIGTERM, not 128 + 15"

cmp -s "$WORK/stored" "$XDG_CONFIG_HOME/Quilmor/settings.ini" || fail "the hack changed the stored settings"
echo "PASS"
