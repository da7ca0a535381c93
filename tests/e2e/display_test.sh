#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A display that cannot be used, in every mode that needs one: no display set, no
# server there, or a server without the screen that the name asks for. Each ends
# with one line naming the display and status 1, never the toolkit's abort.
source "$(dirname "$0")/xvfb_common.sh"
start_xvfb 640x480
unset WAYLAND_DISPLAY
server=$DISPLAY
# A display number that no server of ours holds: one past every socket there is.
free=$(($(ls /tmp/.X11-unix 2>/dev/null | tr -dc '0-9\n' | sort -n | tail -n1) + 101))
foreign_window 200x200+0+0

# expect_refused DISPLAY WHAT ARGS...: one line on standard error that says WHAT, status 1.
expect_refused() {
  local display=$1 what=$2 rc=0
  shift 2
  if [ "$display" = unset ]; then
    env -u DISPLAY "$ORVI" "$@" >"$WORK/out" 2>"$WORK/err" </dev/null || rc=$?
  else
    DISPLAY=$display timeout 20 "$ORVI" "$@" >"$WORK/out" 2>"$WORK/err" </dev/null || rc=$?
  fi
  local label="DISPLAY=$display orvi $*"
  [ "$rc" = 1 ] || fail "$label: status $rc, not 1; said: $(head -c 300 "$WORK/err")"
  [ "$(wc -l <"$WORK/err")" = 1 ] || fail "$label said: $(cat "$WORK/err")"
  grep -qF -- "$what" "$WORK/err" || fail "$label said: $(cat "$WORK/err")"
  [ -s "$WORK/out" ] && fail "$label wrote to standard output: $(cat "$WORK/out")"
  return 0
}

for args in "/s" "/c" "-root" "/p $((FOREIGN_ID))" "-window-id $FOREIGN_ID"; do
  # shellcheck disable=SC2086
  {
    expect_refused "$server.7" "\"$server.7\": it has no screen 7" $args
    expect_refused "$server.1" "\"$server.1\": it has no screen 1" $args
    expect_refused ":$free" "cannot open the display \":$free\"" $args
    expect_refused unset "DISPLAY is not set" $args
  }
done
# The hack's own -display names the display the same way.
expect_refused unset "\"$server.7\": it has no screen 7" -root -display "$server.7"
echo "PASS"
