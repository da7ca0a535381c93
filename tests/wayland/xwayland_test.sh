#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A Wayland session with Xwayland, as every desktop that runs X programs has: the
# compositor's own X display is in DISPLAY too. The saver still covers the outputs
# with layer-shell overlays and the dialog is a Wayland window, with no window on
# the X display; a hack drawing into an X window stays on X.
source "$(dirname "$0")/sway_common.sh"
for tool in Xwayland xdotool xev; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
start_sway 640x480 force

# Xwayland admits only the compositor's user: the program and the X clients here
# run as that user, with folders of its own.
OWN="$SWAY_DIR/own"
mkdir -m 700 "$OWN" "$OWN/run" "$OWN/config"
[ "${#SWAY_AS[@]}" = 0 ] || chown -R 65534:65534 "$OWN"
swaymsg exec "echo \$DISPLAY > $OWN/display" >/dev/null
until_true 10 test -s "$OWN/display" || fail "sway did not say its X display"
X=$(cat "$OWN/display")
[ -n "$X" ] || fail "sway runs no Xwayland"
as_sway() {
  "${SWAY_AS[@]}" env -i PATH="$PATH" HOME="$OWN" XDG_RUNTIME_DIR="$OWN/run" \
    XDG_CONFIG_HOME="$OWN/config" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" DISPLAY="$X" "$@"
}
until_true 10 as_sway xdotool getmouselocation >/dev/null 2>&1 ||
  fail "Xwayland at $X does not answer"
x_window() { as_sway xdotool search --name "^$1\$" >/dev/null 2>&1; }
# That user runs a copy where it can reach it: the build folder may be one that only
# its owner can enter.
mkdir -m 755 "$SWAY_DIR/bin"
cp "$ORVI" "$SWAY_DIR/bin/orvi"
ORVI="$SWAY_DIR/bin/orvi"

as_sway "$ORVI" /s 2>"$WORK/orvi.err" &
ORVI_PID=$!
STARTED+=($ORVI_PID)
until_true 10 drawing_on HEADLESS-1 || fail "no figures; said: $(cat "$WORK/orvi.err")"
# An overlay is no window of sway's tree, and none of Xwayland's either.
swaymsg -t get_tree | grep -q '"name": "orvi Screen Saver"' &&
  fail "the saver is a window, not an overlay"
x_window "orvi Screen Saver" && fail "the saver is a window of Xwayland's"
[ -s "$WORK/orvi.err" ] && fail "the saver said: $(cat "$WORK/orvi.err")"
kill -TERM $ORVI_PID
wait_exit $ORVI_PID 5

as_sway "$ORVI" /c 2>"$WORK/orvi.err" &
ORVI_PID=$!
STARTED+=($ORVI_PID)
dialog_up() { swaymsg -t get_tree | grep -q '"name": "Orvi Configure"'; }
until_true 10 dialog_up || fail "no dialog in sway's tree; said: $(cat "$WORK/orvi.err")"
swaymsg -t get_tree -r | grep -q '"shell": "xwayland"' && fail "the dialog is an X window"
kill -TERM $ORVI_PID
wait_exit $ORVI_PID 5

# An X window of another program: the hack draws into it on X, as XScreenSaver's
# preview asks.
as_sway xev -geometry 300x200 -event structure >"$OWN/xev.log" 2>&1 &
STARTED+=($!)
until_true 10 grep -q "Outer window is" "$OWN/xev.log" || fail "no X window to draw into"
window=$(grep -o "Outer window is 0x[0-9a-f]*" "$OWN/xev.log" | awk '{print $4}')
as_sway "$ORVI" -window-id "$window" 2>"$WORK/orvi.err" &
ORVI_PID=$!
STARTED+=($ORVI_PID)
sleep 1
alive $ORVI_PID || fail "-window-id on Xwayland ended: $(cat "$WORK/orvi.err")"
as_sway xwininfo -children -id "$window" | grep -q '"orvi' ||
  fail "no window of the hack inside the X window"
echo "PASS"
