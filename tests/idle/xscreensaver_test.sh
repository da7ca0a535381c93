#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where XScreenSaver's daemon already runs on the display, `orvi --idle` says so in
# one line and ends with status 1 rather than start a second saver beside it.
source "$(dirname "$0")/../e2e/xvfb_common.sh"
source "$(dirname "$0")/idle_common.sh"
command -v xscreensaver >/dev/null && command -v xscreensaver-command >/dev/null ||
  { echo "SKIP: xscreensaver is not installed"; exit 77; }

# The daemon refuses to run as root.
run_as=()
if [ "$(id -u)" = 0 ]; then
  user=orvi-e2e
  if ! id "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user" 2>/dev/null ||
      { echo "SKIP: cannot create the unprivileged user $user"; exit 77; }
  fi
  command -v runuser >/dev/null || { echo "SKIP: runuser is missing"; exit 77; }
  run_as=(runuser -u "$user" --)
  chmod 755 "$WORK"
fi

start_xvfb 640x480
start_bus
home="$WORK/home"
mkdir -p "$home"
printf 'mode: blank\ntimeout: 0:30:00\nlock: False\nsplash: False\n' >"$home/.xscreensaver"
[ ${#run_as[@]} -gt 0 ] && chown -R "$user" "$home"
as_user() { "${run_as[@]}" env HOME="$home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR= "$@"; }
as_user xscreensaver -no-splash >"$WORK/daemon.log" 2>&1 &
STARTED+=($!)
wait_for 10 "the daemon to answer" as_user xscreensaver-command -version

settings() { "$HOLD_AWAKE" settings; }
before=$(settings)
[ -n "$before" ] || fail "cannot read the server's screen-saver settings"
RC=0
# Bounded: a watcher that does not see the daemon would wait on and on.
timeout 10 "$ORVI" --idle 2s 2>"$WORK/watcher.err" || RC=$?
[ "$RC" = 1 ] || fail "the watcher ended with $RC beside XScreenSaver"
[ "$(wc -l <"$WORK/watcher.err")" = 1 ] || fail "the watcher said: $(cat "$WORK/watcher.err")"
grep -q XScreenSaver "$WORK/watcher.err" || fail "the watcher said: $(cat "$WORK/watcher.err")"
# Nothing of the server's screen saver was changed on the way out.
[ "$(settings)" = "$before" ] || fail "the server's screen saver was changed: $(settings)"
echo "PASS"
