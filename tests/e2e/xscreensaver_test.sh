#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# XScreenSaver runs the installed hack: the daemon (as an unprivileged user, since
# it refuses to run hacks as root) activates, orvi draws into its window, and
# deactivation stops it. Skips (status 77) where that cannot be arranged.
source "$(dirname "$0")/xvfb_common.sh"
SKIP=77
command -v xscreensaver >/dev/null && command -v xscreensaver-command >/dev/null ||
  { echo "SKIP: xscreensaver is not installed"; exit $SKIP; }

run_as=()
if [ "$(id -u)" = 0 ]; then
  user=orvi-e2e
  if ! id "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user" 2>/dev/null ||
      { echo "SKIP: cannot create the unprivileged user $user"; exit $SKIP; }
  fi
  command -v runuser >/dev/null || { echo "SKIP: runuser is missing"; exit $SKIP; }
  run_as=(runuser -u "$user" --)
  chmod 755 "$WORK"
fi

start_xvfb 1024x768
prefix="$WORK/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null
hack="$prefix/libexec/xscreensaver/orvi"
[ -x "$hack" ] || fail "the install put no hack at $hack"
[ -f "$prefix/share/xscreensaver/config/orvi.xml" ] || fail "the install put no orvi.xml"

home="$WORK/home"
mkdir -p "$home"
cat >"$home/.xscreensaver" <<CONF
mode: one
selected: 0
timeout: 0:30:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
programs: $hack -root --speed 9
CONF
[ ${#run_as[@]} -gt 0 ] && chown -R "$user" "$home"
as_user() { "${run_as[@]}" env HOME="$home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR= "$@"; }

as_user xscreensaver -no-splash >"$WORK/daemon.log" 2>&1 &
STARTED+=($!)
daemon_up() { as_user xscreensaver-command -version; }
wait_for 10 "the daemon to answer (log: daemon.log)" daemon_up

as_user xscreensaver-command -activate >/dev/null
hack_running() { pgrep -f "^$hack -root" >/dev/null; }
wait_for 10 "the daemon to start orvi" hack_running
hack_pid=$(pgrep -f "^$hack -root" | head -n1)
wait_for 10 "figures under XScreenSaver" has_figures
kill -0 "$hack_pid" 2>/dev/null || { cat "$WORK/daemon.log"; fail "orvi ended under the daemon"; }
echo "screen under XScreenSaver: $(colours "$WORK/shot.png") colours"

t0=$(now_ms)
as_user xscreensaver-command -deactivate >/dev/null
# The daemon takes its time to stop a hack (about a second here, more on a busy
# machine); how fast the hack itself ends on SIGTERM is hack_test's concern.
wait_for 15 "orvi to stop after deactivation" eval "! kill -0 $hack_pid"
echo "deactivate to hack gone: $(($(now_ms) - t0)) ms"
as_user xscreensaver-command -exit >/dev/null 2>&1 || true
echo "PASS"
