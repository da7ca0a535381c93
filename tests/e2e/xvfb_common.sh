# SPDX-License-Identifier: MIT
# Shared by the end-to-end scripts: a private Xvfb, a private settings and runtime
# folder, bounded waits, and clean-up of everything started here.
set -euo pipefail
# shellcheck source=../support/process_waits.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/process_waits.sh"

BUILD_DIR=${1:?usage: $0 BUILD_DIR}
ORVI="$BUILD_DIR/src/host/orvi"
[ -x "$ORVI" ] || { echo "no orvi binary at $ORVI" >&2; exit 1; }

WORK=$(mktemp -d)
chmod 700 "$WORK"
mkdir -p "$WORK/run" "$WORK/config"
chmod 700 "$WORK/run"
export XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config" QT_QPA_PLATFORM=xcb
STARTED=()

cleanup() {
  stop_started
  rm -rf "$WORK"
}
trap cleanup EXIT

fail_details() {
  if [ -n "${XVFB_PID:-}" ] && ! kill -0 "$XVFB_PID" 2>/dev/null; then
    echo "the X server is gone; its log:"
    tail -n 20 "$WORK/xvfb.log" || true
  fi
}

# start_xvfb [WxH [OPTION...]]: a server of our own on a free display, with the
# options given (-extension NAME to leave one out, say).
start_xvfb() {
  local size=${1:-1024x768}
  shift || true
  rm -f "$WORK/display"
  # -noreset: with its last client gone a server resets and refuses the next one
  # for a moment, which is just when a test starts the program again.
  # -r: no key auto-repeat. A key press whose release comes late on a busy
  # machine would otherwise repeat, and a repeated access key toggles a check
  # box back.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset -r "$@" 3>"$WORK/display" \
    2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  STARTED+=($XVFB_PID)
  local i
  for i in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$WORK/display")"
  wait_for 5 "the display $DISPLAY to answer" xdpyinfo
}

# colours FILE [GEOMETRY]: how many distinct colours the picture (or a crop) has.
colours() {
  local crop=()
  [ -n "${2:-}" ] && crop=(-crop "$2" +repage)
  convert "$1" "${crop[@]}" -format '%k' info:
}

# A plain window of another client; prints its id. Killing the client destroys it.
foreign_window() {
  local geometry=$1 log="$WORK/xev.$RANDOM"
  xev -geometry "$geometry" -event structure >"$log" 2>&1 &
  STARTED+=($!)
  FOREIGN_PID=$!
  local i
  for i in $(seq 100); do
    grep -q "Outer window is" "$log" 2>/dev/null && break
    sleep 0.05
  done
  FOREIGN_ID=$(grep -o "Outer window is 0x[0-9a-f]*" "$log" | awk '{print $4}')
  [ -n "$FOREIGN_ID" ] || fail "no foreign window"
}

# The size of orvi's child window inside a window, as WxH; empty when it has none.
child_size() {
  xwininfo -children -id "$1" | grep -E '^ +0x[0-9a-f]+ "orvi' | grep -o '[0-9]*x[0-9]*+' |
    head -n1 | tr -d '+' || true
}

# has_child WINDOW WxH: orvi's child window inside it has that size.
has_child() { [ "$(child_size "$1")" = "$2" ]; }

# has_figures [GEOMETRY]: the screen (or a part of it) shows more than two colours.
has_figures() {
  import -window root "$WORK/shot.png" 2>/dev/null || return 1
  [ "$(colours "$WORK/shot.png" "${1:-}")" -gt 2 ]
}

# drawing [GEOMETRY]: two pictures taken one after the other differ, so figures
# are still being drawn there.
drawing() {
  local crop=()
  [ -n "${1:-}" ] && crop=(-crop "$1" +repage)
  import -window root "${crop[@]}" "$WORK/before.png" 2>/dev/null || return 1
  local i changed
  for i in $(seq 40); do
    import -window root "${crop[@]}" "$WORK/after.png" 2>/dev/null || return 1
    changed=$(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1 || true)
    [ "${changed%% *}" -gt 0 ] 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# titled TITLE: a window with exactly this title is mapped.
titled() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# still_alive PID WHAT: fails, naming WHAT, when the process has ended.
still_alive() { alive "$1" || fail "$2"; }

