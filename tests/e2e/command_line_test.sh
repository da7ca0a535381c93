#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the program makes of its command line before it needs a display: an
# argument with a dash that is no option of its own is named, with a hint, and
# ends with status 2; a word with a slash keeps the switch table (an unknown
# switch ends quietly); the program's own options and the hack's are still taken.
source "$(dirname "$0")/xvfb_common.sh"
unset DISPLAY WAYLAND_DISPLAY

# expect STATUS STDERR ARGS...: STDERR is the one line said, or "" for nothing.
expect() {
  local status=$1 said=$2 rc=0
  shift 2
  "$ORVI" "$@" >"$WORK/out" 2>"$WORK/err" </dev/null || rc=$?
  local label="orvi $(printf '%q ' "$@")"
  [ "$rc" = "$status" ] || fail "$label: status $rc, not $status; said: $(cat -v "$WORK/err")"
  if [ -z "$said" ]; then
    [ -s "$WORK/err" ] && fail "$label said: $(cat -v "$WORK/err")"
  else
    [ "$(cat "$WORK/err")" = "$said" ] || fail "$label said: $(cat -v "$WORK/err")"
  fi
  [ -s "$WORK/out" ] && fail "$label wrote: $(cat -v "$WORK/out")"
  return 0
}

hint='(see orvi --help)'
expect 2 "orvi: unknown option \"--bogus\" $hint" --bogus
expect 2 "orvi: unknown option \"--Speed=3\" $hint" --Speed=3
expect 2 "orvi: unknown option \"-sped\" $hint" -sped 9
expect 2 "orvi: unknown option \"-s\" $hint" -s
expect 2 "orvi: unknown option \"--x\\x1b]0;t\\x07\" $hint" /s $'--x\e]0;t\a'
# The switch table: an unknown switch, or a word that is none, ends quietly.
expect 0 "" /x
expect 0 "" s
# Options that are taken get as far as the display.
nodisplay='orvi: no display to show on (DISPLAY is not set)'
expect 1 "$nodisplay" /s --no-layer-shell --output DP-1
expect 1 "$nodisplay" --wayland /c
expect 1 "$nodisplay" -root -speed 3 -fps
expect 1 "$nodisplay" -window-id 0x2a -no-fps -install
echo "PASS"
