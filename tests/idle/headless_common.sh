# SPDX-License-Identifier: MIT
# The start of an idle test on a compositor of its own: a private work folder
# that goes with everything the test started, and failures that show the end of
# the compositor's log, $WORK/$COMPOSITOR_LOG (fail and wait_for are
# tests/support/checks.sh's).
STARTED=()
WORK=$(mktemp -d)
chmod 700 "$WORK"
cleanup() {
  stop_started
  rm -rf "$WORK"
}
trap cleanup EXIT
# What fail adds: the end of the compositor's log.
fail_details() { tail -n 20 "$WORK/$COMPOSITOR_LOG" || true; }
