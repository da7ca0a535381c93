# SPDX-License-Identifier: MIT
# Shared by the Wayland end-to-end scripts: a headless sway of their own (run as an
# unprivileged user, as sway insists), a private settings and runtime folder for
# the program, a virtual pointer, screenshots polled with a deadline, and clean-up
# of everything started here. Skips (77) where sway or its tools are missing.
set -euo pipefail
# shellcheck source=../support/process_waits.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/process_waits.sh"

BUILD_DIR=${1:?usage: $0 BUILD_DIR}
ORVI="$BUILD_DIR/src/host/orvi"
POINTER="$BUILD_DIR/tests/wayland/orvi-test-pointer"
[ -x "$ORVI" ] || { echo "no orvi binary at $ORVI" >&2; exit 1; }
for tool in sway swaymsg grim wtype setpriv convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

STARTED=()
WORK=$(mktemp -d)
# sway's own folder must be reachable by the user it runs as.
SWAY_DIR=$(mktemp -d)
chmod 755 "$SWAY_DIR"
cleanup() {
  stop_started
  rm -rf "$WORK" "$SWAY_DIR"
}
trap cleanup EXIT

chmod 700 "$WORK"
mkdir -p "$WORK/run" "$WORK/config"
chmod 700 "$WORK/run"
unset DISPLAY QT_QPA_PLATFORM SWAYSOCK
export XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config"

fail_details() {
  if [ -f "$SWAY_DIR/sway.log" ]; then tail -n 20 "$SWAY_DIR/sway.log"; fi
}

# start_sway WxH [XWAYLAND]: a headless sway with one output, HEADLESS-1, of that
# size; XWAYLAND is sway's setting for it (disable unless given).
start_sway() {
  local size=${1:-640x480} xwayland=${2:-disable} user=65534
  SWAY_AS=()
  mkdir -m 700 "$SWAY_DIR/run"
  # sway refuses to run as root: as root it runs as nobody, else as this user.
  if [ "$(id -u)" = 0 ]; then
    chown "$user:$user" "$SWAY_DIR/run"
    SWAY_AS=(setpriv --reuid=$user --regid=$user --clear-groups)
  fi
  printf 'xwayland %s\noutput HEADLESS-1 resolution %s position 0 0\n' "$xwayland" "$size" \
    >"$SWAY_DIR/config"
  chmod 644 "$SWAY_DIR/config"
  "${SWAY_AS[@]}" env -i PATH="$PATH" HOME="$SWAY_DIR" XDG_RUNTIME_DIR="$SWAY_DIR/run" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$SWAY_DIR/config" >"$SWAY_DIR/sway.log" 2>&1 &
  STARTED+=($!)
  SWAY_PID=$!
  until_true 10 test -S "$SWAY_DIR/run/wayland-1" || fail "sway did not start"
  # Clients connect by the socket's full path, so the program keeps its own
  # runtime folder.
  export WAYLAND_DISPLAY="$SWAY_DIR/run/wayland-1"
  until_true 10 eval 'ls "$SWAY_DIR"/run/sway-ipc.*.sock >/dev/null 2>&1' || fail "no sway socket"
  SWAYSOCK=$(ls "$SWAY_DIR"/run/sway-ipc.*.sock | head -n1)
  export SWAYSOCK
  until_true 10 eval 'swaymsg -t get_outputs >/dev/null 2>&1' || fail "sway does not answer"
}

# add_output WxH X: a second output, HEADLESS-N, placed right of the first.
add_output() {
  local before after
  before=$(swaymsg -t get_outputs -r | grep -c '"name"')
  swaymsg create_output >/dev/null
  until_true 5 eval '[ "$(swaymsg -t get_outputs -r | grep -c "\"name\"")" -gt '"$before"' ]' ||
    fail "no new output"
  NEW_OUTPUT=$(swaymsg -t get_outputs -r | grep -o '"name": "HEADLESS-[0-9]*"' | tail -n1 |
    grep -o 'HEADLESS-[0-9]*')
  swaymsg output "$NEW_OUTPUT" resolution "$1" position "$2" 0 >/dev/null
}

# keep_keyboard: the headless seat has a keyboard only while a virtual one lives,
# and each wtype brings its own: a client that binds the keyboard only as it
# appears can miss that wtype's key. One that lives through the test lets every
# saver hold the seat's keyboard before a key comes, as on a desktop.
keep_keyboard() {
  wtype -s 3600000 &
  STARTED+=($!)
  until_true 5 eval 'swaymsg -t get_inputs -r | grep -q "\"type\": \"keyboard\""' ||
    fail "no lasting virtual keyboard"
}

# The virtual pointer: started before the saver, so that the seat has a pointer.
start_pointer() {
  coproc POINTER_IO { "$POINTER"; }
  STARTED+=($POINTER_IO_PID)
  local line
  read -r -t 10 line <&"${POINTER_IO[0]}" || fail "no virtual pointer"
  [ "$line" = ready ] || fail "virtual pointer: $line"
}
pointer() {
  local line
  echo "$*" >&"${POINTER_IO[1]}"
  read -r -t 10 line <&"${POINTER_IO[0]}" || fail "virtual pointer did not answer"
}

# colours OUTPUT: how many distinct colours a screenshot of the output has.
colours() {
  grim -o "$1" "$WORK/shot.png" 2>/dev/null || { echo 0; return; }
  convert "$WORK/shot.png" -format '%k' info:
}
# mean OUTPUT: the mean brightness of a screenshot, 0 (black) to 1.
mean() {
  grim -o "$1" "$WORK/shot.png" 2>/dev/null || { echo 1; return; }
  convert "$WORK/shot.png" -colorspace Gray -format '%[fx:mean]' info:
}
# Figures on an output: a background and figures over it make many colours.
drawing_on() { [ "$(colours "$1")" -ge 3 ]; }
black_on() { [ "$(colours "$1")" = 1 ] && [ "$(mean "$1")" = 0 ]; }

# goes_on_drawing OUTPUT: the picture changes by itself within a few seconds (the
# first frame alone does not count).
goes_on_drawing() {
  grim -o "$1" "$WORK/before.png" || return 1
  until_true 10 changed_since "$1"
}
changed_since() { grim -o "$1" "$WORK/after.png" && ! cmp -s "$WORK/before.png" "$WORK/after.png"; }

start_orvi() {
  "$ORVI" "$@" 2>"$WORK/orvi.err" &
  ORVI_PID=$!
  STARTED+=($ORVI_PID)
}
