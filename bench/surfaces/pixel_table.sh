#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The same seeded runs drawn by orvi-render on the Qt image surface and by
# orvi-render.exe on the GDI surface (under Wine), every figure kind and every
# style, on a coloured and on a black background, and the share of pixels that
# differ beyond a 10 % fuzz, per seed and background; "beyond 1 px" is the share
# of pixels with no match within one pixel in the other picture (an element
# missing or moved); "log" says whether the two runs measured the same glyph
# extents and left the pen at the same end points.
# usage: bench/surfaces/pixel_table.sh [NATIVE_BUILD] [WINDOWS_BUILD] [SIZE] [FIGURES] [SEEDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build}
windows=${2:-build-windows}
size=${3:-1280x720}
figures=${4:-20}
seeds=${5:-7 11}
render="$native/tools/orvi-render"
diff="$native/tests/orvi_pixel_diff"
gdi="$windows/tools/orvi-render.exe"
for tool in "$render" "$diff"; do
  [ -x "$tool" ] || { echo "no $tool; build the default preset first" >&2; exit 1; }
done
[ -f "$gdi" ] || { echo "no $gdi; build the windows preset first" >&2; exit 1; }
source tests/win32/wine_common.sh
trap wine_stop EXIT
wine_display "$size"
wine_start
work="$WINEPREFIX/pixels"
mkdir -m 700 "$work" "$WINEPREFIX/run"

# One run on both surfaces: prints "DIFFER UNMATCHED SAME" (shares in percent).
both() {
  local name=$1
  shift
  XDG_RUNTIME_DIR="$WINEPREFIX/run" QT_QPA_PLATFORM=offscreen \
    "$render" -o "$work/$name.png" --log "$@" 2>/dev/null | grep -v '\.png$' >"$work/$name.qt"
  wine "$gdi" -o "Z:${work//\//\\}\\$name.bmp" --log "$@" </dev/null 2>/dev/null |
    tr -d '\r' | grep -v '\.bmp$' >"$work/$name.gdi"
  local same=same
  cmp -s "$work/$name.qt" "$work/$name.gdi" || same=differs
  "$diff" "$work/$name.png" "$work/$name.bmp" |
    awk -v same="$same" '{ printf "%.2f %.2f %s\n", 100 * $2 / $6, 100 * $4 / $6, same }'
}

header="| case |"
rule="|---|"
for seed in $seeds; do
  header+=" seed $seed % | seed $seed black % |"
  rule+="---|---|"
done
echo "$size, $figures figures, divisor 1; pixels differing beyond a 10 % fuzz"
echo
echo "$header beyond 1 px % (worst) | log |"
echo "$rule---|---|"
cases=()
for kind in $(seq 12); do cases+=("kind $kind"); done
for style in 1 2 3 4 5; do cases+=("style $style"); done
for c in "${cases[@]}"; do
  read -r what n <<<"$c"
  line="| $what $n |"
  worst=0
  logs=same
  for seed in $seeds; do
    for background in 0 1; do
      args=(--size "$size" --figures "$figures" --seed "$seed" --divisor 1
        --set "Background=$background")
      if [ "$what" = kind ]; then args+=(--kind "$n"); else args+=(--set "Style=$n"); fi
      read -r differ unmatched same < <(both "$what$n-$seed-$background" "${args[@]}")
      line+=" $differ |"
      worst=$(awk -v a="$worst" -v b="$unmatched" 'BEGIN { print (b > a ? b : a) }')
      [ "$same" = same ] || logs=differs
    done
  done
  echo "$line $worst | $logs |"
done
