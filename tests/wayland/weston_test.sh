#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On a compositor without the layer shell (a headless weston) the saver finds none,
# says so in one line and draws in a full-screen window of Qt's Wayland platform;
# SIGTERM ends it after its clean-up, by that signal. Screenshots come from
# weston's own screenshooter.
source "$(dirname "$0")/sway_common.sh"
for tool in weston weston-screenshooter; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

mkdir -m 700 "$WORK/weston" "$WORK/shots"
XDG_RUNTIME_DIR="$WORK/weston" weston --debug --backend=headless-backend.so --use-pixman \
  --socket=wayland-0 --width=640 --height=480 --idle-time=0 >"$WORK/weston.log" 2>&1 &
STARTED+=($!)
until_true 10 test -S "$WORK/weston/wayland-0" || fail "weston did not start"
export WAYLAND_DISPLAY="$WORK/weston/wayland-0"

# shot: a fresh screenshot of the whole screen, as $WORK/shot.png.
shot() {
  rm -f "$WORK"/shots/*.png
  (cd "$WORK/shots" && XDG_RUNTIME_DIR="$WORK/weston" weston-screenshooter >/dev/null 2>&1) &&
    mv "$WORK"/shots/*.png "$WORK/shot.png" 2>/dev/null
}
pixel() { convert "$WORK/shot.png" -format "%[pixel:p{$1}]" info:; }
# The desktop as weston has finished drawing it: two screenshots alike.
settled() {
  shot && mv "$WORK/shot.png" "$WORK/previous.png" && shot && cmp -s "$WORK/previous.png" "$WORK/shot.png"
}
until_true 10 settled || fail "no steady screenshot from weston"
desktop=$(pixel 0,0)

start_orvi /s
until_true 10 grep -q 'this Wayland compositor has no layer shell' "$WORK/orvi.err" ||
  fail "no line about the layer shell"
[ "$(wc -l <"$WORK/orvi.err")" = 1 ] || fail "more than one line: $(cat "$WORK/orvi.err")"
# Figures over a background of the saver's, from corner to corner.
covered() {
  shot && [ "$(convert "$WORK/shot.png" -format '%k' info:)" -ge 3 ] &&
    [ "$(pixel 0,0)" != "$desktop" ] && [ "$(pixel 639,479)" != "$desktop" ]
}
until_true 10 covered || fail "the screen is not covered with figures"
alive $ORVI_PID || fail "the saver ended by itself"
kill -TERM $ORVI_PID
wait_exit $ORVI_PID 5
[ "$RC" = 143 ] || fail "status $RC after SIGTERM, not 128 + 15"
echo "PASS"
