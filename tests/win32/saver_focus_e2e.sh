#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi.scr /s under Wine closes when it loses the activation, as Windows screen
# savers do: told so by the messages themselves, and when a window of another
# program takes the foreground. The flag and the cursor come back as with a key.
source "$(dirname "$0")/e2e_common.sh" "$@"

set_setting Speed 9
# what|how the saver loses the activation
while IFS='|' read -r what how; do
  start_saver
  after_two_figures
  case $how in
    post-*) probe post "orvi Screen Saver" "${how#post-}" 0 || fail "could not post $what" ;;
    other)
      wine "$PROBE" take-foreground "Another program" </dev/null >"$WORK/other.out" 2>&1 &
      other=$!
      STARTED+=("$other")
      wait_for 20 "the other program to be ready" grep -q ready "$WORK/other.out"
      ;;
  esac
  wait_exit "$SAVER_PID" 10 "the saver after $what"
  [ "$RC" = 0 ] || fail "the saver ended with $RC after $what"
  [ "$(probe active)" = 1 ] || fail "the screen saver flag was not given back after $what"
  if [ "$how" = other ]; then
    [ "$(probe foreground)" = "Another program" ] || fail "the other program lost the foreground"
    kill "$other"
  fi
  echo "the saver closes on $what"
done <<'CASES'
WM_ACTIVATEAPP with FALSE|post-0x1C
WM_ACTIVATE with WA_INACTIVE|post-0x06
another program taking the foreground|other
CASES
