#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi-render --record: the same command gives the same bytes, an animated WebP
# whose frames last as long as the recording; on a terminal it shows its
# progress; a bad duration, speed, size or output path gives one line and status 2
# before anything is drawn.
set -euo pipefail
render=${1:?usage: $0 ORVI_RENDER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work

record() { "$render" --record 12 --size 160x90 --seed 11 --speed 9 "$@" >/dev/null; }
record -o "$work/a.webp"
record -o "$work/b.webp"
cmp "$work/a.webp" "$work/b.webp" || fail "the same command gave two different files"
record -o "$work/c.webp" --seed 12
! cmp -s "$work/a.webp" "$work/c.webp" || fail "another seed gave the same file"
[ "$(head -c 4 "$work/a.webp")" = RIFF ] && [ "$(dd if="$work/a.webp" bs=1 skip=8 count=4 2>/dev/null)" = WEBP ] ||
  fail "not a WebP file"
grep -q ANIM "$work/a.webp" || fail "no animation chunk"

if command -v identify >/dev/null; then
  # Speed 9 draws a figure every 273 ms: 44 in 12 s, each one frame.
  frames=$(identify "$work/a.webp" | wc -l)
  [ "$frames" -ge 40 ] && [ "$frames" -le 48 ] || fail "$frames frames for 12 s at speed 9"
  total=$(identify -format '%T\n' "$work/a.webp" | awk '{ s += $1 } END { print s }')
  [ $((total - 1200)) -le 0 ] && [ $((1200 - total)) -le "$frames" ] ||
    fail "the frames last $total hundredths of a second, not 1200"
  # Slower, fewer frames: speed 1 draws one every 2801 ms.
  "$render" --record 12 --size 160x90 --seed 11 --speed 1 -o "$work/slow.webp" >/dev/null
  [ "$(identify "$work/slow.webp" | wc -l)" -le 5 ] || fail "speed 1 gave $(identify "$work/slow.webp" | wc -l) frames"
fi

# On a terminal, a line of progress; piped, none. (Where no pseudo-terminal can
# be made, as in a bare chroot, only the piped run is checked.)
if command -v script >/dev/null && script -qec true /dev/null >/dev/null 2>&1; then
  script -qec "$render --record 3 --size 64x48 --seed 1 -o $work/t.webp" /dev/null >"$work/tty" ||
    fail "the run on a terminal failed: $(cat "$work/tty")"
  grep -q 'frames, .* of 3 s recorded' "$work/tty" || fail "no progress on a terminal: $(cat "$work/tty")"
fi
"$render" --record 3 --size 64x48 --seed 1 -o "$work/p.webp" 2>"$work/piped" >/dev/null
! grep -q 'recorded' "$work/piped" || fail "progress written to a pipe"

mkdir "$work/folder.webp"
bad() {  # bad EXPECTED-TEXT ARGS...: status 2 and one line that says it
  local want=$1 rc=0
  shift
  "$render" "$@" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" = 2 ] || fail "status $rc, not 2, for: $*"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "not one line for $*: $(cat "$work/err")"
  grep -q -- "$want" "$work/err" || fail "for $*: $(cat "$work/err"), not '$want'"
  [ ! -s "$work/out" ] || fail "output for $*: $(cat "$work/out")"
}
bad "--record must be a whole number from 1" --record 0 -o "$work/x.webp"
bad "--record must be a whole number from 1" --record 3601 -o "$work/x.webp"
bad "--record must be a whole number from 1" --record 2.5 -o "$work/x.webp"
bad "--speed must be a whole number from 1 to 9" --record 2 --speed 10 -o "$work/x.webp"
bad "--speed must be a whole number from 1 to 9" --record 2 --speed fast -o "$work/x.webp"
bad "--size height must be" --record 2 --size 64x0 -o "$work/x.webp"
bad "at most 16383 pixels a side" --record 2 --size 16384x16 -o "$work/x.webp"
bad "--size takes WxH" --record 2 --size 64 -o "$work/x.webp"
bad "the file must end in .webp" --record 2 -o "$work/x.gif"
bad "does not exist" --record 2 -o "$work/none/x.webp"
bad "it is a folder" --record 2 -o "$work/folder.webp"
bad "-o FILE.webp is needed" --record 2
bad "--figures and --record exclude each other" --record 2 --figures 3 -o "$work/x.webp"
[ ! -e "$work/x.webp" ] && [ ! -e "$work/x.gif" ] || fail "a refused run left a file"
echo PASS
