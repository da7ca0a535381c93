#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `orvi --idle 2s` on a headless sway, which offers org_kde_kwin_idle: the
# layer-shell saver comes after two idle seconds, a key ends it, it comes again
# after the next two, and a window holding an idle inhibitor keeps it away.
source "$(dirname "$0")/../wayland/sway_common.sh"
source "$(dirname "$0")/idle_common.sh"
[ -x "$INHIBITOR" ] || { echo "SKIP: built without the Wayland client"; exit 77; }

start_sway 640x480
keep_keyboard
start_bus

# press_until_gone PID: Escape, again each second while the saver still runs (a
# key that comes while the saver's overlay is still taking the keyboard is lost on
# a busy machine, as it would be for a user, who presses again).
press_until_gone() {
  local i
  for i in 1 2 3 4 5; do
    wtype -s 30 -k Escape
    PRESSED=$(now_ms)
    until_true 1 eval '! alive '"$1" && return 0
  done
  return 1
}

# Counted from before the start: on a busy machine the watcher's line may come late,
# and its two seconds only begin once it has taken its source.
started=$(now_ms)
start_watcher 2s
until_true 5 watcher_said "org_kde_kwin_idle" || fail "the watcher said: $(cat "$WORK/watcher.err")"
away_until $((started + 1500)) "before two idle seconds"
until_true 6 saver_runs || fail "no saver after idleness: $(cat "$WORK/watcher.err")"
until_true 10 drawing_on HEADLESS-1 || fail "no figures from the idle start"
first=$(saver_pid)
press_until_gone "$first" || fail "a key did not end the saver"
away_until $((PRESSED + 1500)) "at once after the key"
until_true 6 saver_runs || fail "no saver after the next idle period"
until_true 10 drawing_on HEADLESS-1 || fail "no figures after the next idle period"
press_until_gone "$(saver_pid)" || fail "a key did not end the second saver"

# A video on screen holds an idle inhibitor: the compositor never goes idle.
coproc VIDEO { "$INHIBITOR"; }
STARTED+=($VIDEO_PID)
read -r -t 10 line <&"${VIDEO[0]}" || fail "the inhibiting window did not start"
[ "$line" = ready ] || fail "the inhibiting window: $line"
stays_away 4 "while a window held an idle inhibitor"
eval "exec ${VIDEO[1]}>&-"
wait_exit "$VIDEO_PID" 5 "the inhibiting window"
until_true 6 saver_runs || fail "no saver once the inhibitor was gone"
until_true 10 drawing_on HEADLESS-1 || fail "no figures once the inhibitor was gone"
echo "PASS"
