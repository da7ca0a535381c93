#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Many starts at the same moment: exactly one saver and exactly one dialog run,
# whatever the timing, and every other start ends at once with status 0. The
# starts wait on a lock that this script holds, so that they all leave it
# together.
source "$(dirname "$0")/xvfb_common.sh"
start_xvfb 640x480

STARTS=8

# race SWITCH TITLE: STARTS programs with the switch, let go at once; afterwards
# one of them runs, with one window of the title, and the others have ended.
race() {
  local switch=$1 title=$2 pids=() pid running=() i
  exec 9>"$WORK/gate"
  flock -x 9
  for i in $(seq $STARTS); do
    (
      flock -s "$WORK/gate" true
      exec "$ORVI" "$switch" 2>>"$WORK/race.err"
    ) &
    pids+=($!)
    STARTED+=($!)
  done
  # Long enough for every start to be waiting on the lock.
  sleep 0.5
  flock -u 9
  exec 9>&-
  # Only one is left once the others have found it.
  local deadline=$(($(now_ms) + 15000))
  while :; do
    running=()
    for pid in "${pids[@]}"; do alive "$pid" && running+=("$pid"); done
    [ "${#running[@]}" -le 1 ] && break
    [ "$(now_ms)" -lt "$deadline" ] || break
    sleep 0.1
  done
  [ "${#running[@]}" = 1 ] || fail "${#running[@]} of $STARTS '$switch' starts still run"
  wait_for 10 "the window '$title'" titled "$title"
  # The winner's window may still be mapping its peers'; give a loser's window, if
  # any, the time to show.
  sleep 0.5
  local windows
  windows=$(xdotool search --name "^$title\$" | wc -l)
  [ "$windows" = 1 ] || fail "$windows windows titled '$title' after $STARTS '$switch' starts"
  for pid in "${pids[@]}"; do
    [ "$pid" = "${running[0]}" ] && continue
    RC=0
    wait "$pid" || RC=$?
    [ "$RC" = 0 ] || fail "a '$switch' start that found another ended with status $RC"
  done
  WINNER=${running[0]}
  # The losers left the winner's beacon, by which later starts find it, in place.
  local beacon
  beacon="$XDG_RUNTIME_DIR/orvi-$(id -u)-$(echo "$title" | tr 'A-Z ' 'a-z-')"
  [ -S "$beacon" ] || fail "the beacon of '$title' is gone: $(ls "$XDG_RUNTIME_DIR")"
}

for round in 1 2; do
  race /s "orvi Screen Saver"
  echo "round $round: one saver of $STARTS starts"
  kill -TERM "$WINNER"
  wait_exit "$WINNER" 5
  wait_for 5 "the saver's window to go" eval '! titled "orvi Screen Saver"'

  race /c "Orvi Configure"
  echo "round $round: one dialog of $STARTS starts"
  # A later start still brings the dialog forward, and opens no second one.
  "$ORVI" /c &
  later=$!
  wait_exit $later 3
  [ "$RC" = 0 ] || fail "a later /c ended with status $RC"
  [ "$(xdotool search --name '^Orvi Configure$' | wc -l)" = 1 ] || fail "a second dialog opened"
  kill -TERM "$WINNER"
  wait_exit "$WINNER" 5
  wait_for 5 "the dialog to go" eval '! titled "Orvi Configure"'
done
[ -s "$WORK/race.err" ] && fail "the starts said: $(head -n 5 "$WORK/race.err")"
echo "PASS"
