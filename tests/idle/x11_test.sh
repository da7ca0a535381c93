#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `orvi --idle 2s` on an X server with no screen-saver daemon: the saver comes
# after two idle seconds, a key ends it, it comes again after the next two; a
# suspended server screen saver, a freedesktop Inhibit and GNOME's session
# manager keep it away until they let go; a second watcher and bad waits are refused; a signal ends the saver
# with the watcher and gives the server its own screen-saver settings back.
source "$(dirname "$0")/../e2e/xvfb_common.sh"
source "$(dirname "$0")/idle_common.sh"

start_xvfb 640x480
start_bus

# Bad input: one line, status 2, before anything starts.
for wait in 0 -5 10x 99999999h; do
  RC=0
  "$ORVI" --idle "$wait" 2>"$WORK/bad.err" || RC=$?
  [ "$RC" = 2 ] || fail "--idle $wait ended with $RC"
  [ "$(wc -l <"$WORK/bad.err")" = 1 ] || fail "--idle $wait said: $(cat "$WORK/bad.err")"
done
RC=0
"$ORVI" --idle 2s /s 2>"$WORK/bad.err" || RC=$?
[ "$RC" = 2 ] || fail "--idle beside /s ended with $RC"

settings() { "$HOLD_AWAKE" settings; }
before=$(settings)
[ -n "$before" ] || fail "cannot read the server's screen-saver settings"

# The server counts idleness from the last input, which may lie further back than
# the watcher's start: here it is a move of the mouse just before.
xdotool mousemove_relative 1 1
moved=$(now_ms)
start_watcher 2s
wait_for 5 "the watcher's line" watcher_said "X server's screen-saver timer"
[ "$(settings)" = "2 0 0 1" ] || fail "the server's screen saver is $(settings) while watching"
away_until $((moved + 1500)) "before two idle seconds"
wait_for 6 "the saver after idleness" saver_runs
wait_for 10 "figures on the screen" has_figures
first=$(saver_pid)

# A second watcher in the same session is refused.
RC=0
"$ORVI" --idle 2s 2>"$WORK/second.err" || RC=$?
[ "$RC" = 1 ] || fail "a second watcher ended with $RC"
grep -q "already running" "$WORK/second.err" || fail "the second watcher said: $(cat "$WORK/second.err")"

wait_for 10 "figures on the screen" has_figures
xdotool key a
pressed=$(now_ms)
wait_for 5 "a key to end the saver" eval '! alive '"$first"
# The key counted as activity: the next saver only after two more seconds.
away_until $((pressed + 1500)) "at once after the key"
wait_for 6 "the saver after the next idle period" saver_runs
[ "$(saver_pid)" != "$first" ] || fail "the same saver still runs"
wait_for 10 "figures on the screen" has_figures
xdotool key a
wait_for 5 "a key to end the second saver" no_saver

# A video player suspends the server's screen saver: no saver while it holds.
coproc HOLD { "$HOLD_AWAKE" x11; }
STARTED+=($HOLD_PID)
read -r -t 10 line <&"${HOLD[0]}" || fail "the suspending client did not start"
stays_away 3 "while the server's screen saver was suspended"
eval "exec ${HOLD[1]}>&-"
wait_exit "$HOLD_PID" 5 "the suspending client"
wait_for 6 "the saver once the suspension ended" saver_runs
wait_for 10 "figures on the screen" has_figures
xdotool key a
wait_for 5 "a key to end the saver" no_saver

# A browser asks the freedesktop service, which the watcher holds here, on either
# path; taking it back, or leaving the bus, lets the saver come.
for path in /org/freedesktop/ScreenSaver /ScreenSaver; do
  coproc HOLD { "$HOLD_AWAKE" dbus "$path"; }
  STARTED+=($HOLD_PID)
  read -r -t 10 line <&"${HOLD[0]}" || fail "Inhibit on $path did not answer"
  [ "$line" = held ] || fail "Inhibit on $path: $line"
  stays_away 3 "while $path was inhibited"
  if [ "$path" = /ScreenSaver ]; then
    echo release >&"${HOLD[1]}"
    read -r -t 10 line <&"${HOLD[0]}" || fail "UnInhibit did not answer"
    [ "$line" = released ] || fail "UnInhibit: $line"
    wait_for 6 "the saver after UnInhibit" saver_runs
    eval "exec ${HOLD[1]}>&-"
  else
    # The caller goes without UnInhibit: its request ends with it.
    eval "exec ${HOLD[1]}>&-"
    wait_exit "$HOLD_PID" 5 "the inhibiting client"
    wait_for 6 "the saver after the inhibiting client left" saver_runs
  fi
  wait_for 10 "figures on the screen" has_figures
  xdotool key a
  wait_for 5 "a key to end the saver" no_saver
done

# Where GNOME's session manager runs, the watcher asks it whether the session is
# kept from idling.
coproc HOLD { "$HOLD_AWAKE" gnome; }
STARTED+=($HOLD_PID)
read -r -t 10 line <&"${HOLD[0]}" || fail "the stand-in session manager did not start"
stays_away 3 "while the session manager said idling was inhibited"
echo release >&"${HOLD[1]}"
read -r -t 10 line <&"${HOLD[0]}" || fail "the stand-in session manager did not let go"
wait_for 6 "the saver once the session manager let go" saver_runs
wait_for 10 "figures on the screen" has_figures
xdotool key a
wait_for 5 "a key to end the saver" no_saver
eval "exec ${HOLD[1]}>&-"
wait_exit "$HOLD_PID" 5 "the stand-in session manager"

# SIGTERM while the saver shows: the saver ends first, then the watcher, and the
# server's screen saver has its own wait again.
wait_for 6 "the saver once more" saver_runs
last=$(saver_pid)
kill -TERM "$WATCHER"
wait_exit "$WATCHER" 10 "the watcher after SIGTERM"
[ "$RC" = 143 ] || fail "the watcher ended with $RC after SIGTERM"
alive "$last" && fail "the saver outlived its watcher"
[ "$(settings)" = "$before" ] || fail "the server's screen saver is $(settings), was $before"

# Killed outright, the watcher cannot clean up, yet its saver still ends.
start_watcher 2s
wait_for 8 "a saver from a new watcher" saver_runs
last=$(saver_pid)
kill -KILL "$WATCHER"
wait "$WATCHER" 2>/dev/null || true
wait_for 5 "the saver to end with its killed watcher" eval '! alive '"$last"
echo "PASS"
