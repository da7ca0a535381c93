#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On Wayland no program draws into another's window: /p and -window-id end at once
# with one line and status 2. A second /s finds the running saver and ends.
source "$(dirname "$0")/sway_common.sh"
start_sway 640x480

for args in "/p 1234" "-window-id 0x400001" "-root"; do
  # shellcheck disable=SC2086
  "$ORVI" $args >"$WORK/out" 2>"$WORK/err" &
  pid=$!
  wait_exit $pid 5
  [ "$RC" = 2 ] || fail "$args: status $RC"
  [ "$(wc -l <"$WORK/err")" = 1 ] || fail "$args: not one line: $(cat "$WORK/err")"
  grep -q Wayland "$WORK/err" || fail "$args: $(cat "$WORK/err")"
  echo "$args: $(cat "$WORK/err")"
done

# Where WAYLAND_DISPLAY names no compositor, the settings dialog and the saver end
# with a line that names it and status 1, as where no X server answers, not in the
# toolkit's abort (--no-layer-shell says first what it means).
for args in "/c" "/s" "/s --no-layer-shell"; do
  # shellcheck disable=SC2086
  WAYLAND_DISPLAY="$WORK/run/absent" "$ORVI" $args >"$WORK/out" 2>"$WORK/err" &
  pid=$!
  wait_exit $pid 10
  [ "$RC" = 1 ] || fail "$args with no compositor: status $RC: $(cat "$WORK/err")"
  [ "$(tail -n1 "$WORK/err")" = "orvi: cannot connect to the Wayland display \"$WORK/run/absent\"" ] ||
    fail "$args with no compositor: $(cat "$WORK/err")"
  [ "$(wc -l <"$WORK/err")" -le 2 ] || fail "$args with no compositor: $(cat "$WORK/err")"
done

start_orvi /s
until_true 10 drawing_on HEADLESS-1 || fail "no figures"
"$ORVI" /s &
second=$!
wait_exit $second 5
[ "$RC" = 0 ] || fail "second /s: status $RC"
alive $ORVI_PID || fail "the second /s disturbed the running saver"
echo "PASS"
