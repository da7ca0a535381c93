#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The saver on a compositor with the layer shell and two outputs: figures on the
# first, the second black, no ordinary window in sway's tree, and a key ends it.
source "$(dirname "$0")/sway_common.sh"
start_sway 640x480
add_output 400x300 640
second=$NEW_OUTPUT
before=$(colours HEADLESS-1)

t0=$(now_ms)
start_orvi /s
until_true 10 drawing_on HEADLESS-1 || fail "no figures on HEADLESS-1 (colours: $(colours HEADLESS-1))"
echo "figures on HEADLESS-1 after $(($(now_ms) - t0)) ms"
goes_on_drawing HEADLESS-1 || fail "no further figures"
until_true 10 black_on "$second" || fail "$second is not black"
alive $ORVI_PID || fail "the saver ended by itself"
# Layer surfaces are no windows: nothing of the saver's stands in the tree.
if swaymsg -t get_tree | grep -qi orvi; then fail "the saver shows in sway's tree"; fi

t0=$(now_ms)
wtype -s 30 -k Escape
wait_exit $ORVI_PID 5
echo "a key ended the saver in $(($(now_ms) - t0)) ms with status $RC"
[ "$RC" = 0 ] || fail "status $RC: $(cat "$WORK/orvi.err")"
until_true 5 eval '! black_on "$second"' || fail "$second stays black after the end"
echo "PASS"
