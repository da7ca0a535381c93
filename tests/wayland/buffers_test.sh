#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The saver's buffers as the compositor gets them (libwayland's own log of the
# requests): the drawing output has at most three of its size, and each black
# output one pixel scaled to it, never a buffer of its size. sway holds a buffer
# until the next is committed, so every figure is drawn while the last one is held:
# each still reaches the screen, and the screen stays still between figures. A key
# ends the saver well within a figure's time.
source "$(dirname "$0")/sway_common.sh"
start_sway 640x480
add_output 400x300 640
second=$NEW_OUTPUT
add_output 320x240 1040
third=$NEW_OUTPUT

settings() {
  mkdir -p "$XDG_CONFIG_HOME/Quilmor"
  printf '[Orvi]\nSpeed=%s\nBackground=0\nConnected=1\nClearFreq=60\nStyle=2\n' "$1" \
    >"$XDG_CONFIG_HOME/Quilmor/settings.ini"
}

# Speed 5: a figure every 57 + 10^3 ms.
settings 5
WAYLAND_DEBUG=client start_orvi /s
until_true 10 drawing_on HEADLESS-1 || fail "no figures"
until_true 10 black_on "$second" || fail "$second is not black"
until_true 10 black_on "$third" || fail "$third is not black"

# Screenshots until four new figures showed: each shows, and nothing changes between
# two (a held buffer drawn into would show half a figure now and then).
shots=0 changes=0 still=0
grim -o HEADLESS-1 "$WORK/last.png"
t0=$(now_ms)
while [ "$changes" -lt 4 ] && [ $(($(now_ms) - t0)) -lt 15000 ]; do
  sleep 0.15
  grim -o HEADLESS-1 "$WORK/shot.png" || continue
  shots=$((shots + 1))
  if cmp -s "$WORK/shot.png" "$WORK/last.png"; then
    still=$((still + 1))
  else
    changes=$((changes + 1))
    mv "$WORK/shot.png" "$WORK/last.png"
  fi
done
took=$(($(now_ms) - t0))
echo "$shots screenshots over $took ms: $changes changes, $still unchanged"
[ "$changes" -ge 4 ] || fail "only $changes new figures reached the screen in $took ms"
# A change per figure, no more (one more for a screenshot taken in the middle of
# the compositor's repaint).
figures=$((took / 1057 + 1))
[ "$changes" -le $((figures + 1)) ] ||
  fail "$changes changes in $took ms, $figures figures: the picture changes between figures"
alive $ORVI_PID || fail "the saver ended by itself"
kill -TERM $ORVI_PID
wait_exit $ORVI_PID 5

log=$WORK/orvi.err
sizes=$(grep -o 'wl_shm_pool@[0-9]*\.create_buffer(new id wl_buffer@[0-9]*, 0, [0-9]*, [0-9]*' "$log" |
  awk -F', ' '{ print $3 "x" $4 }' | sort | uniq -c)
echo "buffers made (count, size):" $sizes
echo "$sizes" | grep -q ' 640x480$' || fail "no buffer of the drawing output's size"
drawing=$(echo "$sizes" | awk '$2 == "640x480" { print $1 }')
[ "$drawing" -le 3 ] || fail "$drawing buffers of the drawing output's size"
if echo "$sizes" | grep -Eq ' (400x300|320x240)$'; then
  fail "a black output has a buffer of its size"
fi
others=$(echo "$sizes" | awk '$2 != "640x480" && $2 != "3x3"')
[ -z "$others" ] || fail "buffers of unexpected sizes: $others"
grep -q 'wp_viewport@[0-9]*\.set_destination(400, 300)' "$log" ||
  fail "$second is not one pixel scaled to it"
# Commits alternate between two buffers of the drawing output: the compositor
# held the one before while the next figure was drawn.
attached=$(grep -o 'wl_surface@[0-9]*\.attach(wl_buffer@[0-9]*' "$log" | sort | uniq -c |
  awk '$1 > 3' | wc -l)
[ "$attached" -ge 2 ] || fail "the figures did not alternate between buffers"

# Speed 0: a figure every 57 + 15^3 ms; a key ends the saver long before the next.
settings 0
start_orvi /s
until_true 10 drawing_on HEADLESS-1 || fail "no figures at speed 0"
sleep 0.5
t0=$(now_ms)
wtype -s 30 -k space
wait_exit $ORVI_PID 5
took=$(($(now_ms) - t0))
echo "a key ended the saver in $took ms, a figure lasting 3432 ms"
[ "$RC" = 0 ] || fail "status $RC: $(cat "$WORK/orvi.err")"
[ "$took" -lt 2000 ] || fail "the key took $took ms: the saver waited for the next figure"
echo "PASS"
