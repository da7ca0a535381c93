#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The full-screen saver's cost while it waits between figures: runs `orvi /s` under
# Xvfb at speed 1 and at speed 9 for 20 s each and reports the CPU time of the
# saver and of the X server as a share of one core.
# usage: bench/saver_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-20}
orvi="$build/src/host/orvi"
[ -x "$orvi" ] || { echo "no orvi at $orvi; build first" >&2; exit 1; }

work=$(mktemp -d)
chmod 700 "$work"
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# utime + stime of a process, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
pids+=($xvfb)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
mkdir -p "$work/run" "$work/config/Quilmor"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"

printf "%-7s %12s %12s %10s\n" speed "orvi core%" "Xvfb core%" "figures/s"
echo "(figures/s is the pace the speed sets, 1000 / (57 + (15 - speed)^3))"
for speed in 1 9; do
  printf '[Orvi]\nSpeed=%s\nBackground=0\nConnected=1\nClearFreq=60\nStyle=2\n' "$speed" \
    >"$work/config/Quilmor/settings.ini"
  "$orvi" /s &
  saver=$!
  pids+=($saver)
  sleep 1  # start-up is not the wait
  s0=$(ticks $saver)
  x0=$(ticks $xvfb)
  t0=$(date +%s%N)
  sleep "$seconds"
  s1=$(ticks $saver)
  x1=$(ticks $xvfb)
  t1=$(date +%s%N)
  kill -TERM $saver
  wait $saver || true
  awk -v s=$((s1 - s0)) -v x=$((x1 - x0)) -v hz="$hz" -v ns=$((t1 - t0)) -v sp="$speed" 'BEGIN {
    wall = ns / 1e9
    delay = 57 + (15 - sp) ^ 3
    printf "%-7s %11.2f%% %11.2f%% %10.2f\n", sp, 100 * s / hz / wall, 100 * x / hz / wall, 1000 / delay
  }'
done
