#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi.scr's cost while it waits between figures under Wine: runs `orvi.scr /s` at
# SPEED (5 unless given) on a 1920 x 1080 Xvfb for SECONDS and reports the CPU time
# of the saver, of the wineserver and of the X server as a share of one core, and
# the saver's CPU time per figure. STYLE 1 (Eclectic) spreads the figures evenly
# over the kinds, so that one costly kind drawn often does not swing the figures
# from run to run as it does with the default style.
# usage: bench/surfaces/saver_cpu_wine.sh [WINDOWS_BUILD] [SECONDS] [SPEED] [STYLE]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-windows}
seconds=${2:-20}
speed=${3:-5}
style=${4:-}
scr="$build/src/winhost/orvi.scr"
[ -f "$scr" ] || { echo "no $scr; build the windows preset first" >&2; exit 1; }
source tests/win32/wine_common.sh
saver=
cleanup() {
  [ -n "$saver" ] && kill "$saver" 2>/dev/null
  wine_stop
}
trap cleanup EXIT
wine_display 1920x1080
wine_start
wine reg add 'HKCU\Software\Quilmor\Orvi' /v Speed /d "$speed" /f >/dev/null 2>&1
if [ -n "$style" ]; then
  wine reg add 'HKCU\Software\Quilmor\Orvi' /v Style /d "$style" /f >/dev/null 2>&1
fi

# utime + stime of a process, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

wine "$scr" /s </dev/null >/dev/null 2>&1 &
saver=$!
# The Unix processes of this prefix: the one that runs orvi.scr, and the wineserver.
of_prefix() {
  local p
  for p in $(pgrep -u "$(id -u)" -f "$1" || true); do
    if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      echo "$p"
      return 0
    fi
  done
  return 1
}
proc=
for _ in $(seq 100); do
  proc=$(of_prefix 'orvi\.scr') && break
  sleep 0.1
done
[ -n "$proc" ] || { echo "orvi.scr did not start" >&2; exit 1; }
server=$(of_prefix wineserver) || { echo "no wineserver of this prefix" >&2; exit 1; }
sleep 2  # start-up is not the wait
s0=$(ticks "$proc"); w0=$(ticks "$server"); x0=$(ticks "$WINE_XVFB_PID"); t0=$(date +%s%N)
sleep "$seconds"
s1=$(ticks "$proc"); w1=$(ticks "$server"); x1=$(ticks "$WINE_XVFB_PID"); t1=$(date +%s%N)
delay=$((57 + (15 - speed) * (15 - speed) * (15 - speed)))
printf "%-7s %12s %14s %12s %16s\n" speed "orvi.scr %" "wineserver %" "Xvfb %" "ms CPU/figure"
awk -v s=$((s1 - s0)) -v w=$((w1 - w0)) -v x=$((x1 - x0)) -v hz="$hz" -v ns=$((t1 - t0)) \
  -v speed="$speed" -v delay="$delay" 'BEGIN {
  wall = ns / 1e9
  printf "%-7s %11.2f%% %13.2f%% %11.2f%% %16.2f\n", speed, 100 * s / hz / wall, 100 * w / hz / wall,
    100 * x / hz / wall, 1000 * s / hz / (wall * 1000 / delay)
}'
echo "(percent of one core over ${seconds}s; one figure every $delay ms at speed $speed)"
