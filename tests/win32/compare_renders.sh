#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The same seeded run of each figure kind drawn by orvi-render (the Qt image
# surface) and by orvi-render.exe under Wine (the GDI surface): both must measure
# the same glyph extents and leave the pen at the same end points, figure after
# figure, and their pictures may differ only in a few pixels, none of them an
# element missing or moved by more than a pixel.
#   compare_renders.sh NATIVE_BUILD WINDOWS_BUILD
# Expects a Wine prefix to be set up (tests/win32/wine_common.sh).
set -euo pipefail

native=$(readlink -f "$1")
windows=$(readlink -f "$2")
render="$native/tools/orvi-render"
diff="$native/tests/orvi_pixel_diff"
exe="$windows/tools/orvi-render.exe"
for tool in "$render" "$diff" "$exe"; do
  [ -e "$tool" ] || { echo "compare_renders: no $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
args=(--size 1280x720 --figures 20 --seed 7 --divisor 1 --set Background=0)
failed=0
for kind in $(seq 12); do
  # Most kinds are pens, boxes and dots, which both surfaces fill alike; glyphs are
  # smoothed by each rasteriser in its own way.
  case $kind in
    2 | 3 | 4 | 12) goal=0.5 moved=0.02 ;;
    7) goal=4 moved=0.4 ;;
    *) goal=4 moved=0.02 ;;
  esac
  XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen \
    "$render" -o "$work/$kind.png" --log --kind "$kind" "${args[@]}" 2>/dev/null |
    grep -v '\.png$' >"$work/$kind.qt"
  wine "$exe" -o "Z:${work//\//\\}\\$kind.bmp" --log --kind "$kind" "${args[@]}" \
    </dev/null 2>/dev/null | tr -d '\r' | grep -v '\.bmp$' >"$work/$kind.gdi"
  if ! grep -q '^end ' "$work/$kind.qt" || ! cmp -s "$work/$kind.qt" "$work/$kind.gdi"; then
    echo "kind $kind: the runs differ (glyph extents or end points):"
    diff "$work/$kind.qt" "$work/$kind.gdi" | head -5
    failed=1
  fi
  read -r _ differ _ unmatched _ total < <("$diff" "$work/$kind.png" "$work/$kind.bmp")
  if ! awk -v d="$differ" -v u="$unmatched" -v t="$total" -v g="$goal" -v m="$moved" \
    -v k="$kind" 'BEGIN {
      printf "kind %d: %.2f %% of pixels differ (at most %s), %.3f %% beyond a pixel (at most %s)\n",
        k, 100 * d / t, g, 100 * u / t, m
      exit !(100 * d / t <= g && 100 * u / t <= m)
    }'; then
    failed=1
  fi
done
exit "$failed"
