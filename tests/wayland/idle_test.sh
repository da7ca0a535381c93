#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started by the idle daemon as the README says: swayidle runs `orvi /s &` after a
# second without input, and a key ends the saver.
source "$(dirname "$0")/sway_common.sh"
command -v swayidle >/dev/null || { echo "SKIP: swayidle is not installed"; exit 77; }
start_sway 640x480

# The command as the README gives it, and the saver's process id for the test.
echo "$ORVI /s 2>>\"$WORK/orvi.err\" & echo \$! >\"$WORK/saver.pid\"" >"$WORK/start-orvi"
swayidle -w timeout 1 "bash $WORK/start-orvi" >"$WORK/swayidle.log" 2>&1 &
STARTED+=($!)
until_true 15 test -s "$WORK/saver.pid" || fail "swayidle did not start the saver"
pid=$(cat "$WORK/saver.pid")
STARTED+=($pid)
until_true 10 drawing_on HEADLESS-1 || fail "no figures from the idle start"
wtype -s 30 -k Escape
until_true 5 eval '! kill -0 '"$pid"' 2>/dev/null' || fail "a key did not end the idle saver"
echo "PASS"
