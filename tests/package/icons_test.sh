#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Linux and Windows show one icon: each size of src/winhost/orvi.ico that the
# Linux install also ships is the same picture, pixel for pixel, as its PNG
# (packaging/icons/render makes them all from orvi.svg).
set -euo pipefail
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v compare >/dev/null || fail "ImageMagick is missing (scripts/setup --dev installs it)"

ico=$SOURCE_DIR/src/winhost/orvi.ico
sizes=$(identify -format '%w ' "$ico")
for size in 48 256; do
  index=$(tr ' ' '\n' <<<"$sizes" | grep -n -x "$size" | head -n1 | cut -d: -f1)
  [ -n "$index" ] || fail "orvi.ico has no $size-pixel icon (it has: $sizes)"
  convert "$ico[$((index - 1))]" "PNG32:$WORK/$size.png"
  differing=$(compare -metric AE "$WORK/$size.png" "PNG32:$SOURCE_DIR/packaging/icons/orvi-$size.png" \
    null: 2>&1) || true
  [ "$differing" = 0 ] || fail "the $size-pixel icons differ in $differing pixels"
done
for size in 16 32; do
  tr ' ' '\n' <<<"$sizes" | grep -qx "$size" || fail "orvi.ico has no $size-pixel icon (it has: $sizes)"
done
echo "PASS: $sizes"
