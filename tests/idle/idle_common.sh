# SPDX-License-Identifier: MIT
# Shared by the idle watcher's end-to-end scripts, on top of the X11 or Wayland
# helpers: a private session bus, the watcher started and its saver found.
HOLD_AWAKE="$BUILD_DIR/tests/idle/orvi-test-hold-awake"
INHIBITOR="$BUILD_DIR/tests/idle/orvi-test-idle-inhibitor"
command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon is not installed"; exit 77; }

# start_bus: a session bus of the test's own.
start_bus() {
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$WORK/bus" \
    >"$WORK/bus.log" 2>&1 &
  STARTED+=($!)
  local i
  for i in $(seq 100); do
    [ -s "$WORK/bus" ] && break
    sleep 0.05
  done
  [ -s "$WORK/bus" ] || fail "no session bus"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus")
  export DBUS_SESSION_BUS_ADDRESS
}

# start_watcher ARGS...: orvi --idle ARGS in the background, as WATCHER.
start_watcher() {
  "$ORVI" --idle "$@" 2>"$WORK/watcher.err" &
  WATCHER=$!
  STARTED+=($WATCHER)
}

# The saver the watcher started, as its process id; empty when none runs.
saver_pid() { pgrep -P "$WATCHER" -f -- ' /s$' | head -n1 || true; }
saver_runs() { [ -n "$(saver_pid)" ]; }
no_saver() { [ -z "$(saver_pid)" ]; }

# stays_away SECONDS WHAT: no saver starts for that long.
stays_away() {
  local i
  for i in $(seq $(($1 * 20))); do
    saver_runs && fail "the saver started $2"
    sleep 0.05
  done
}

# away_until MS WHAT: no saver starts before that moment (of now_ms).
away_until() {
  while [ "$(now_ms)" -lt "$1" ]; do
    saver_runs && fail "the saver started $2"
    sleep 0.05
  done
}

# stays_then_comes_again SERVER_PID SERVER WHAT: the saver stays on screen (one
# that could not show would end at once); ended from outside, no other starts at
# once, and one comes after the next idle period.
stays_then_comes_again() {
  local first killed
  first=$(saver_pid)
  sleep 2
  alive "$first" || fail "the saver ended by itself: $(cat "$WORK/watcher.err")"
  alive "$1" || fail "$2 is gone"
  kill -TERM "$first"
  killed=$(now_ms)
  wait_for 5 "the saver to end" eval '! alive '"$first"
  away_until $((killed + 1500)) "at once after the saver ended"
  wait_for 6 "$3" saver_runs
}

# watcher_said TEXT: the watcher's standard error has a line with the text.
watcher_said() { grep -qF -- "$1" "$WORK/watcher.err"; }
