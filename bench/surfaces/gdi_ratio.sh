#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each figure kind at 1920 x 1080 on the GDI surface (the Windows build, under
# Wine) beside the Qt image surface (the native build), on the same figures, in
# microseconds per figure and as the ratio GDI / Qt. Under Wine the GDI figures
# are Wine's own rasteriser, so the ratio is for information only.
# usage: bench/surfaces/gdi_ratio.sh [NATIVE_BUILD] [WINDOWS_BUILD] [SECONDS_PER_KIND]
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build}
windows=${2:-build-windows}
seconds=${3:-0.5}
image="$native/bench/surfaces/bench_image_kinds"
gdi="$windows/bench/surfaces/bench_gdi_kinds.exe"
[ -x "$image" ] || { echo "no $image; build the default preset first" >&2; exit 1; }
[ -f "$gdi" ] || { echo "no $gdi; build the windows preset first" >&2; exit 1; }
source tests/win32/wine_common.sh
trap wine_stop EXIT
wine_display 1920x1080
wine_start

mkdir -m 700 "$WINEPREFIX/run"
XDG_RUNTIME_DIR="$WINEPREFIX/run" "$image" "$seconds" >"$WINEPREFIX/image.txt"
wine "$gdi" "$seconds" </dev/null 2>/dev/null | tr -d '\r' >"$WINEPREFIX/gdi.txt"
printf "%-5s %12s %12s %8s\n" kind "Qt us" "GDI us" "GDI/Qt"
join -j 2 <(sort -k2,2 "$WINEPREFIX/image.txt") <(sort -k2,2 "$WINEPREFIX/gdi.txt") |
  sort -n | awk '{ printf "%-5s %12.1f %12.1f %8.2f\n", $1, $3, $5, $5 / $3 }'
