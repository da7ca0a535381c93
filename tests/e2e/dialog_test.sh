#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The settings dialog on a real X server: it opens with no arguments, its preview
# draws, a second start brings it forward instead of starting a saver, Esc leaves
# the stored settings alone, and the access keys with Enter store the choices.
source "$(dirname "$0")/xvfb_common.sh"
start_xvfb 1024x768

store="$XDG_CONFIG_HOME/Quilmor/settings.ini"
mkdir -p "$(dirname "$store")"
printf '[Orvi]\nSpeed=9\nBackground=0\nConnected=1\nClearFreq=120\nStyle=2\n' >"$store"
cp "$store" "$WORK/before.ini"

# open_dialog: starts orvi with no arguments; sets DIALOG (pid) and WIN (window).
open_dialog() {
  "$ORVI" &
  DIALOG=$!
  STARTED+=($DIALOG)
  wait_for 10 "a window titled Orvi Configure" titled "Orvi Configure"
  still_alive $DIALOG "orvi ended without showing the dialog"
  WIN=$(xdotool search --onlyvisible --name '^Orvi Configure$' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  # Inside the preview picture, clear of its edges.
  PREVIEW="150x110+$((X + 9))+$((Y + 9))"
  # Drawing means the dialog handles its events: they come between figures.
  wait_for 10 "the preview to draw" drawing "$PREVIEW"
}

open_dialog
[ "$(colours "$WORK/after.png")" -gt 1 ] || fail "the preview is one plain colour"
echo "preview draws: $(colours "$WORK/after.png") colours"

# The window's icon, and the class by which docks match it to orvi.desktop.
icon=$(xprop -id "$WIN" -notype 32c _NET_WM_ICON | cut -d= -f2 | tr -d ' ' | cut -d, -f1-2)
[ "$icon" = 48,48 ] || fail "_NET_WM_ICON does not begin with a 48 x 48 icon: '$icon'"
[ "$(xprop -id "$WIN" -notype 32c _NET_WM_ICON | tr ',' '\n' | wc -l)" -gt $((2 + 48 * 48)) ] ||
  fail "_NET_WM_ICON holds no 256 x 256 icon after the 48 x 48 one"
xprop -id "$WIN" WM_CLASS | grep -q '= "orvi", "orvi"$' || fail "$(xprop -id "$WIN" WM_CLASS)"

# stack_place WINDOW: its place among the top-level windows, 1 for the topmost.
stack_place() {
  xwininfo -root -children | grep -E '^ +0x' | awk '{print $1}' |
    grep -n -i -x "$(printf '0x%x' "$1")" | cut -d: -f1
}

# Cover the dialog with another client's window, then start a saver.
covered() { [ "$(stack_place "$FOREIGN_ID")" -lt "$(stack_place "$WIN")" ]; }
foreign_window 600x500+0+0
wait_for 5 "the cover to be mapped on top" covered
t0=$(now_ms)
"$ORVI" /s &
other=$!
wait_exit $other 3
echo "/s with the dialog open ended in $(($(now_ms) - t0)) ms with status $RC"
[ "$RC" = 0 ] || fail "/s with the dialog open: status $RC"
xdotool search --name '^orvi Screen Saver$' >/dev/null 2>&1 && fail "a saver started over the dialog"
wait_for 2 "the dialog to be brought forward" eval '! covered'
alive $DIALOG || fail "the second start ended the dialog"

# Esc closes it and stores nothing.
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
xdotool key Escape
wait_exit $DIALOG 3
[ "$RC" = 0 ] || fail "dialog status $RC after Esc"
cmp -s "$store" "$WORK/before.ini" || fail "Esc changed the store: $(cat "$store")"
echo "Esc: closed, store unchanged"

# Alt+N (Never), Alt+B (Black Background), then Enter for OK.
open_dialog
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
# Each key is taken once the preview has drawn again after it.
xdotool key alt+n
wait_for 10 "the preview to draw after Alt+N" drawing "$PREVIEW"
xdotool key alt+b
wait_for 10 "the preview to draw after Alt+B" drawing "$PREVIEW"
xdotool key Return
wait_exit $DIALOG 3
[ "$RC" = 0 ] || fail "dialog status $RC after Enter"
grep -qx 'ClearFreq=000' "$store" || fail "Alt+N and Enter did not store Never: $(cat "$store")"
grep -qx 'Background=1' "$store" || fail "Alt+B and Enter did not store Black: $(cat "$store")"
grep -qx 'Speed=9' "$store" || fail "Enter lost the speed: $(cat "$store")"
echo "access keys and Enter: stored"
echo "PASS"
