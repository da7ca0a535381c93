# SPDX-License-Identifier: MIT
# The start of an idle test on a compositor of its own: a private work folder
# that goes with everything the test started, and fail and wait_for that show the
# end of the compositor's log, $WORK/$COMPOSITOR_LOG.
STARTED=()
WORK=$(mktemp -d)
chmod 700 "$WORK"
cleanup() {
  local pid
  for pid in "${STARTED[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${STARTED[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  tail -n 20 "$WORK/$COMPOSITOR_LOG" >&2 || true
  exit 1
}
wait_for() {
  local limit=$1 what=$2 i
  shift 2
  for i in $(seq $((limit * 20))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "waited ${limit}s for $what"
}
