#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The pointer on the saver: three moves leave it running and the fourth ends it;
# a click ends it at once.
source "$(dirname "$0")/sway_common.sh"
start_sway 640x480
start_pointer

start_orvi /s
until_true 10 drawing_on HEADLESS-1 || fail "no figures"
# Whether the compositor gives the new surface the pointer when it maps is up to
# its timing; where it does not, the first move arrives as an enter at the place
# of its motion, which is no move. A motion of no length settles that first.
pointer nudge
pointer move 3
# The helper's round trip put the moves through the compositor; by the next
# screenshot the saver has had them too.
until_true 5 drawing_on HEADLESS-1 || fail "not drawing after three moves"
alive $ORVI_PID || fail "three moves ended the saver"
t0=$(now_ms)
pointer move 1
wait_exit $ORVI_PID 5
echo "the fourth move ended the saver in $(($(now_ms) - t0)) ms"
[ "$RC" = 0 ] || fail "status $RC after the fourth move"

start_orvi /s
until_true 10 drawing_on HEADLESS-1 || fail "no figures on the second start"
t0=$(now_ms)
pointer click
wait_exit $ORVI_PID 5
echo "a click ended the saver in $(($(now_ms) - t0)) ms"
[ "$RC" = 0 ] || fail "status $RC after the click"
echo "PASS"
