#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi /s starts over an exact copy of the desktop: with the black background on,
# the engine paints no background, so after the first figure the screen is the
# desktop as it was, but for that figure; the figures after it follow. Tried with
# the pictures shared with the server and, on a server without MIT-SHM, sent
# through the socket.
source "$(dirname "$0")/xvfb_common.sh"

mkdir -p "$XDG_CONFIG_HOME/Quilmor"
printf '[Orvi]\nSpeed=1\nBackground=1\nConnected=1\nClearFreq=500\nStyle=2\n' \
  >"$XDG_CONFIG_HOME/Quilmor/settings.ini"

# Four colours of their own, to show a channel mixed up, with every other pixel
# white, to show a picture moved by a pixel.
convert -size 320x240 xc:'#c01030' xc:'#10c040' +append \
  \( -size 320x240 xc:'#2040d0' xc:'#e0e020' +append \) -append \
  \( -size 640x480 pattern:gray50 \) -compose Lighten -composite "$WORK/desktop.png"

differing() {
  { compare -metric AE "$WORK/desktop.png" "$WORK/shot.png" null: 2>&1 || true; } | cut -d' ' -f1
}
shot_differs() { import -window root "$WORK/shot.png" 2>/dev/null && [ "$(differing)" -gt 0 ]; }
root_is_desktop() { import -window root "$WORK/shot.png" 2>/dev/null && [ "$(differing)" = 0 ]; }

for server in "shared memory:" "the socket:-extension MIT-SHM"; do
  how=${server%%:*}
  # shellcheck disable=SC2086 # the option and its argument are two words
  start_xvfb 640x480 ${server#*:}
  # ImageMagick's display sets the root window's picture (and may end with 1).
  display -window root "$WORK/desktop.png" 2>/dev/null || true
  wait_for 5 "the desktop's picture on the root window" root_is_desktop

  "$ORVI" /s 2>>"$WORK/saver.err" &
  SAVER=$!
  STARTED+=($SAVER)
  wait_for 10 "the saver's window ($how)" titled "orvi Screen Saver"
  wait_for 10 "the first figure over the desktop ($how)" shot_differs
  still_alive $SAVER "the saver closed by itself ($how)"
  changed=$(differing)
  total=$((640 * 480))
  echo "through $how: $changed of $total pixels differ from the desktop after the first figure"
  # One figure covers a few per cent; a copy that is black, shifted by a pixel or
  # with its colours mixed up differs almost everywhere.
  [ "$changed" -lt $((total / 10)) ] || fail "the saver does not show the desktop ($how)"
  # And the figures after the first reach the screen too.
  wait_for 15 "the figures after the first ($how)" drawing
  xdotool key x
  wait_exit $SAVER 5
  [ "$RC" = 0 ] || fail "exit status $RC ($how)"
done
