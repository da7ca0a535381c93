#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi.scr /p under Wine: in a pane that another program makes, its child window
# has the pane's client size at the pane's corner and belongs to orvi.scr, which
# ends as soon as the pane is destroyed (the slowest speed makes a wait that does
# not wake plain). A handle that cannot be read, or names no window, ends at once
# with status 2 and one line on standard error.
source "$(dirname "$0")/e2e_common.sh" "$@"

set_setting Speed 1
out=$(probe pane 200 150 "$(winepath -w "$SCR")") || fail "pane: $out"
echo "$out"

for handle in 123456789 "" abc; do
  RC=0
  wine "$SCR" /p $handle </dev/null >"$WORK/out" 2>"$WORK/err" || RC=$?
  [ "$RC" = 2 ] || fail "/p $handle ended with $RC, not 2"
  [ "$(tr -d '\r' <"$WORK/err" | grep -c .)" = 1 ] || fail "/p $handle: $(cat "$WORK/err")"
  [ ! -s "$WORK/out" ] || fail "/p $handle wrote to standard output"
done
grep -q "no such window" <(wine "$SCR" /p 123456789 2>&1 </dev/null) || fail "no clear answer"
echo "preview: child of the pane's size, ends with the pane; bad handles end with 2"
