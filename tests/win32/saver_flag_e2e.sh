#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi.scr /s under Wine gives the system's screen saver flag back as the user had
# it: off while it runs, then on again only where it was on, also when the saver
# ends by a crash (its own thread faults; a kill cannot be caught). Under Wine
# the flag of a program with windows is the X server's screen saver: the user's
# choice is set there and in the system's parameter alike.
source "$(dirname "$0")/e2e_common.sh" "$@"

set_setting Speed 9
# was|how it ends
while IFS='|' read -r was how; do
  if [ "$was" = 1 ]; then xset s on; else xset s off; fi
  probe set-active "$was" || fail "the flag could not be set to $was"
  [ "$(probe active)" = "$was" ] || fail "the flag reads $(probe active) after setting $was"
  start_saver
  [ "$(probe active)" = 0 ] || fail "the system's screen saver is not off while the saver runs"
  after_two_figures
  case $how in
    key) xdotool key a ;;
    crash)
      read -r _ _ _ _ pid < <(probe find "orvi Screen Saver")
      probe crash "$pid" || fail "no thread could be started in the saver"
      ;;
  esac
  wait_exit "$SAVER_PID" 20 "the saver after a $how"
  [ "$(probe active)" = "$was" ] || fail "with the flag at $was, a $how left it at $(probe active)"
  echo "with the flag at $was, the saver's end by a $how gives back $was"
done <<'CASES'
0|key
1|key
0|crash
1|crash
CASES
