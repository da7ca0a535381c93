# SPDX-License-Identifier: MIT
# Shared by the end-to-end tests of orvi.scr: each test gets its own Xvfb display
# and its own Wine prefix, bounded waits, and clean-up of everything it started.
# The one argument is the Windows build's binary folder.
set -euo pipefail
# shellcheck source=../support/process_waits.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/process_waits.sh"

BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
SCR="$BUILD_DIR/src/winhost/orvi.scr"
PROBE="$BUILD_DIR/tests/win32/orvi_probe.exe"
FAKE_CPL="$BUILD_DIR/tests/win32/password.cpl"
for f in "$SCR" "$PROBE"; do
  [ -f "$f" ] || { echo "missing $f" >&2; exit 1; }
done
# shellcheck source=wine_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_common.sh"

WORK=$(mktemp -d)
STARTED=()

cleanup() {
  local pid
  for pid in "${STARTED[@]}"; do kill "$pid" 2>/dev/null || true; done
  wine_stop
  for pid in "${STARTED[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

wine_display 1024x768
wine_start "$WORK/prefix"

probe() { wine "$PROBE" "$@" </dev/null 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
has_window() { probe find "$1" >/dev/null; }
screen_md5() { import -window root rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
colours() { import -window root png:- 2>/dev/null | convert png:- -format '%k' info:; }

# The saver handles its input between figures, on its message loop: once the
# screen has changed twice, everything sent before has been handled.
after_two_figures() {
  local first second
  first=$(screen_md5)
  wait_for 20 "a figure on the screen" changed_from "$first"
  second=$(screen_md5)
  wait_for 20 "the next figure on the screen" changed_from "$second"
}
changed_from() { [ "$(screen_md5)" != "$1" ]; }

# move_pointer X Y: one mouse move the saver has handled. Windows keeps only the
# latest of the moves waiting in a queue, so each one is waited for.
move_pointer() {
  xdotool mousemove "$1" "$2"
  after_two_figures
}

# start_saver: orvi.scr /s in the background, until its window is there (SAVER_PID).
start_saver() {
  wine "$SCR" /s </dev/null >"$WORK/saver.out" 2>&1 &
  SAVER_PID=$!
  STARTED+=("$SAVER_PID")
  wait_for 30 "the saver's window" has_window "orvi Screen Saver"
}

set_setting() {
  wine reg add 'HKCU\Software\Quilmor\Orvi' /v "$1" /d "$2" /f >/dev/null 2>&1
}
