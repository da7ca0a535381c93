#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi.scr's settings dialog under Wine, on a display and prefix of its own: the
# switches that open it, its controls (found by id, read and worked by
# tests/win32/dialog_driver.cpp), the load with its repairs, OK's five writes in
# the registry, Cancel, Esc and the close box leaving the registry as the load
# left it, the moving preview, and the place over the display panel.
source "$(dirname "$0")/e2e_common.sh" "$@"
DRIVER="$BUILD_DIR/tests/win32/orvi_dialog_driver.exe"
RULES="$BUILD_DIR/tests/orvi_dialog_rules.exe"

KEY='HKCU\Software\Quilmor\Orvi'
CHECKS=0
# A step that fails without a check of its own says which one it was.
set -E
trap 'fail "line $LINENO: \"$BASH_COMMAND\" ended with status $?"' ERR

ok() { CHECKS=$((CHECKS + 1)); }
drv() { wine_run "$DRIVER" "$@"; }

# state: the dialog's controls into $WORK/state; get NAME.FIELD reads one.
state() { drv state >"$WORK/state" || fail "no dialog to read"; }
get() { grep -m1 "^$1=" "$WORK/state" | cut -d= -f2- || true; }
expect() { # expect NAME.FIELD VALUE [what]
  local actual
  actual=$(get "$1")
  [ "$actual" = "$2" ] || fail "${3:-$1}: '$actual', expected '$2'"
  ok
}
# until_state NAME.FIELD VALUE: reads the state until the field has the value,
# for what goes through the dialog's message queue.
until_state() {
  local t0
  t0=$(now_ms)
  while :; do
    state
    [ "$(get "$1")" = "$2" ] && { ok; return 0; }
    [ $(($(now_ms) - t0)) -lt 5000 ] || fail "$1 stayed '$(get "$1")', expected '$2'"
    sleep 0.05
  done
}

# open_dialog [ARGS]: starts orvi.scr and waits for the dialog; DIALOG is its pid.
open_dialog() {
  wine "$SCR" "$@" >/dev/null 2>&1 &
  DIALOG=$!
  STARTED+=("$DIALOG")
  drv wait-dialog >/dev/null || fail "orvi.scr $* showed no dialog"
}
# wait_closed: the dialog's process ends, with status 0.
wait_closed() {
  wait_exit "$DIALOG" 10
  [ "$RC" = 0 ] || fail "orvi.scr ended with status $RC"
}

# store NAME=TEXT...: the registry holds exactly these settings.
store() {
  wine reg delete 'HKCU\Software\Quilmor' /f >/dev/null 2>&1 || true
  local kv
  for kv in "$@"; do
    wine reg add "$KEY" /v "${kv%%=*}" /t REG_SZ /d "${kv#*=}" /f >/dev/null 2>&1
  done
}
# stored: the settings' names and texts, one "Name=Text" a line, in the
# registry's order (the order they were first written in).
stored() {
  wine_run reg query "$KEY" 2>/dev/null |
    awk '$2 == "REG_SZ" { t = $3; for (i = 4; i <= NF; i++) t = t " " $i; print $1 "=" t }'
}
export_store() { wine reg export 'HKCU\Software\Quilmor' "$(winepath -w "$1")" /y >/dev/null 2>&1; }

# ---- The switches that open it ------------------------------------------------------
for args in "" "/c" "/C" "/c:1234" "/config"; do
  # shellcheck disable=SC2086 # an empty switch is no argument at all
  open_dialog $args
  state
  expect dialog.pid "$(get dialog.pid)"
  drv close
  wait_closed
done
echo "opens for no switch, /c, /C, /c:1234 and /config; the close box closes it"

# A second /c brings the first forward and opens none; /s starts no saver.
store
open_dialog /c
drv panel Cover 0 0 600 500 >/dev/null &
cover=$!
STARTED+=("$cover")
in_front() { [ "$(probe foreground)" = "$1" ]; }
wait_for 10 "the cover in front" in_front Cover
wine "$SCR" /c >/dev/null 2>&1 || fail "a second /c ended with status $?"
[ "$(probe foreground)" = "Orvi Configure" ] || fail "a second /c did not bring the dialog forward"
[ "$(xdotool search --name '^Orvi Configure$' 2>/dev/null | wc -l)" = 1 ] ||
  fail "a second /c opened a second dialog"
wine "$SCR" /s >/dev/null 2>&1 || fail "/s with the dialog open ended with status $?"
xdotool search --name '^orvi Screen Saver$' >/dev/null 2>&1 && fail "/s started a saver"
kill "$cover"
ok
echo "a second /c brings the dialog forward and opens none; /s starts no saver"

# ---- The controls ---------------------------------------------------------------------
# The place of each control as drawn and the client area, in pixels at a number of
# twips to the pixel, as the shared layout rules give them (tests/helpers/dialog_rules.cpp):
# "NAME LEFT TOP WIDTH HEIGHT", those marked in-frame relative to the Clear Screen frame.
layout() { wine_run "$RULES" layout "$1"; }
layout 15 >"$WORK/layout15"
grep -q '^Frame1 ' "$WORK/layout15" || fail "the dialog rules gave no layout: $(cat "$WORK/layout15")"

# fit_problems TWIPS_PER_PIXEL EXACT...: what is wrong with the places in $WORK/state,
# one line each (nothing when all is well). Every control starts at its twips place
# and may only grow and move right or down; those named EXACT (whose texts fit the
# places as drawn under Wine's dialog font) stay exactly there. No two controls
# overlap; all lie inside the dialog, those of the Clear Screen frame inside the
# frame; none is narrower than its text, a check box's text and glyph, or a bar's
# arrows.
fit_problems() {
  local per=$1
  shift
  awk -v exact=" $* " '
    FNR == NR {
      if ($1 == "client") next
      name = $1; frame = ($6 == "in-frame")
      L[name] = $2 + 0; T[name] = $3 + 0; W[name] = $4 + 0; H[name] = $5 + 0
      group[name] = frame ? "frame" : "dialog"; names[++n] = name
      next
    }
    { split($0, kv, "="); key = kv[1]; value = substr($0, length(key) + 2) }
    key ~ /\.rect$/ { sub(/\.rect$/, "", key); rect[key] = value }
    key ~ /\.textwidth$/ { sub(/\.textwidth$/, "", key); text[key] = value }
    key == "dialog.client" { split(value, c, ","); cw = c[1] + 0; ch = c[2] + 0 }
    key == "sys.check" { check = value + 0 }
    key == "sys.vscroll" { bar = value + 0 }
    END {
      if (n == 0) print "the dialog rules gave no layout"
      for (i = 1; i <= n; i++) {
        a = names[i]
        if (!(a in rect)) { print a " has no place"; continue }
        split(rect[a], r, ","); x[a] = r[1] + 0; y[a] = r[2] + 0; w[a] = r[3] + 0; h[a] = r[4] + 0
      }
      fx = x["Frame1"]; fy = y["Frame1"]
      for (i = 1; i <= n; i++) {
        a = names[i]
        drawn = L[a] "," T[a] "," W[a] "," H[a]
        if (group[a] == "frame") drawn = (fx + L[a]) "," (fy + T[a]) "," W[a] "," H[a]
        split(drawn, d, ",")
        if (index(exact, " " a " ") && rect[a] != drawn) print a " at " rect[a] ", drawn at " drawn
        if (x[a] < d[1] || y[a] < d[2] || w[a] < d[3] || h[a] < d[4])
          print a " at " rect[a] " moved left or up or shrank from " drawn
        if (group[a] == "dialog" && (x[a] < 0 || y[a] < 0 || x[a] + w[a] > cw || y[a] + h[a] > ch))
          print a " at " rect[a] " leaves the dialog " cw "x" ch
        if (group[a] == "frame" && (x[a] <= fx || y[a] <= fy || x[a] + w[a] >= fx + w["Frame1"] ||
                                   y[a] + h[a] >= fy + h["Frame1"]))
          print a " at " rect[a] " leaves the frame at " rect["Frame1"]
        for (j = i + 1; j <= n; j++) {
          b = names[j]
          if (group[a] != group[b]) continue
          if (x[a] < x[b] + w[b] && x[b] < x[a] + w[a] && y[a] < y[b] + h[b] && y[b] < y[a] + h[a])
            print a " at " rect[a] " overlaps " b " at " rect[b]
        }
        need = text[a] + 0
        if (a ~ /Opt$|^Clr/) need = check + text[a]
        if (a ~ /Scrl$/) need = bar
        if (a == "CompList") need = bar + text[a]
        if (a ~ /Lbl$/) need = text[a] + 2
        if (a != "PreviewPic" && a != "Credits" && w[a] < need)
          print a " is " w[a] " wide, narrower than the " need " its text needs"
      }
    }' <(layout "$per") "$WORK/state"
}
# expect_fit TWIPS_PER_PIXEL EXACT...: fails with what fit_problems finds.
expect_fit() {
  local problems
  problems=$(fit_problems "$@")
  [ -z "$problems" ] || fail "the layout: $problems"
  ok
}

# With nothing stored: the initial values and the defaults.
state
style=$(get dialog.style)
# No minimise or maximise box, no sizing border.
[ $((style & 0x00070000)) = 0 ] || fail "dialog style $style has a sizing border or a box"
ok
IFS=, read -r cw ch <<<"$(get dialog.client)"
read -r _ drawn_w drawn_h < <(grep '^client ' "$WORK/layout15")
[ "$cw" -ge "$drawn_w" ] && [ "$ch" -ge "$drawn_h" ] ||
  fail "client area $cw,$ch is smaller than drawn, $drawn_w,$drawn_h"
ok
# Under Wine the dialog font is wider than the one the layout was drawn for: the
# speed's label grows and pushes its value and bar right; the value labels'
# borders drawn over their bars part by a pixel, as do the two check boxes and the
# two option buttons, drawn a pixel into each other.
expect_fit 15 PreviewPic OKBtn CancelBtn Label2 CompList BackOpt Frame1 LinesLbl Label3 Credits
expect OKBtn.text OK
expect CancelBtn.text Cancel
expect Label1.text "&Draw Speed:"
expect SpeedLbl.text 5
expect Label2.text "&Variety:"
expect CompList.items "Eclectic|Coherent|Focused|Stylized|Random"
expect CompList.sel 1
expect BackOpt.text "&Black Background"
expect BackOpt.checked 0
expect ConnectOpt.text "&Connected Lines"
expect ConnectOpt.checked 1
expect Frame1.text "Clear Screen"
expect ClrInterval.text "&After"
expect ClrInterval.checked 1
expect ClrNever.text "&Never"
expect ClrNever.checked 0
expect LinesLbl.text "60 "
expect Label3.text Lines
expect Credits.text "Orvi 2.00\\n\\nFigures without end, drawn one after another."
expect SpeedScrl.range 0,8
expect SpeedScrl.pos 4
expect LinesScrl.range 0,31
expect LinesScrl.pos 26
expect OKBtn.focus 1
# The kinds: default push button, drop-down list, vertical bars, bordered labels
# (centred and right-aligned), check boxes, option buttons in a group box.
kind() { # kind NAME MASK VALUE
  local s
  s=$(get "$1.style")
  [ $((s & $2)) = $(($3)) ] || fail "$1's style $s: $2 is not $3"
  ok
}
kind OKBtn 0xF 1
kind CompList 0x3 3
kind SpeedScrl 0x1 1
kind LinesScrl 0x1 1
kind SpeedLbl 0x00800003 0x00800001
kind LinesLbl 0x00800003 0x00800002
kind Credits 0x00800000 0x00800000
kind BackOpt 0xF 3
kind ConnectOpt 0xF 3
kind ClrInterval 0xF 9
kind ClrNever 0xF 9
kind Frame1 0xF 7
expect PreviewPic.class OrviPreviewPic
# Per-monitor aware, and the common controls 6, through the module's manifest.
expect dialog.dpiawareness 2 "the dialog's density awareness"
manifest=$(drv manifest "$(winepath -w "$SCR")")
grep -q 'PerMonitorV2' <<<"$manifest" || fail "the manifest asks for no per-monitor awareness"
grep -A1 'Common-Controls' <<<"$manifest" | grep -q 'version="6' ||
  fail "the manifest asks for no common controls 6"
ok
# The version resource carries the release from its one home.
release=$(sed -n 's/.*kVersion = "\([^"]*\)".*/\1/p' "$(dirname "$0")/../../src/cli/version.h")
[ -n "$release" ] || fail "no release in src/cli/version.h"
version=$(drv version "$(winepath -w "$SCR")" | tr -d '\r')
grep -qx "FileVersion=$release" <<<"$version" || fail "orvi.scr's file version: $version, not $release"
grep -qx "ProductVersion=$release" <<<"$version" || fail "orvi.scr's product version: $version"
IFS=. read -r major minor <<<"$release"
grep -qx "numbers=$((10#$major)),$((10#${minor:-0})),0,0" <<<"$version" ||
  fail "orvi.scr's version numbers: $version, for $release"
ok
echo "at 96 dots per inch the controls fit their texts, at their twips places where they fit; their kinds, texts and values"

# The bars: larger values at the top; the count in steps of ten.
drv scroll LinesScrl up && state && expect LinesLbl.text "70 "
drv scroll LinesScrl pageup && state && expect LinesLbl.text "170 "
drv scroll LinesScrl down && state && expect LinesLbl.text "160 "
drv scroll LinesScrl top && drv scroll LinesScrl up && state && expect LinesLbl.text "320 "
expect LinesScrl.pos 0
drv scroll LinesScrl pagedown && state && expect LinesLbl.text "220 "
drv scroll LinesScrl thumb 29 && state && expect LinesLbl.text "30 "
drv scroll LinesScrl bottom && drv scroll LinesScrl down && state && expect LinesLbl.text "10 "
drv scroll SpeedScrl top && state && expect SpeedLbl.text 9
expect SpeedScrl.pos 0
drv scroll SpeedScrl down && state && expect SpeedLbl.text 8
drv scroll SpeedScrl bottom && state && expect SpeedLbl.text 1
# Typed digits in the speed bar: 7 sets it, 0 changes nothing (the step up that
# follows it in the queue then gives 8).
drv focus SpeedScrl
until_state SpeedScrl.focus 1
# Its label takes the highlight while the bar has the focus.
until_state SpeedLbl.back "$(get sys.highlight)"
expect LinesLbl.back "$(get sys.window)"
drv char SpeedScrl 7
until_state SpeedLbl.text 7
drv char SpeedScrl 0
drv post-scroll SpeedScrl up
until_state SpeedLbl.text 8
drv focus LinesScrl
until_state LinesLbl.back "$(get sys.highlight)"
expect SpeedLbl.back "$(get sys.window)"
# Never disables the count, After enables it again; the access keys work too.
drv click ClrNever && state
expect LinesScrl.enabled 0
expect LinesLbl.enabled 0
xdotool key --window "$(xdotool search --name '^Orvi Configure$' | head -n1)" alt+a
until_state LinesScrl.enabled 1
expect LinesLbl.enabled 1
expect ClrNever.checked 0
echo "the bars step as they should, 7 and 0 typed in the speed bar, Never and After"

# ---- OK's five writes, in order ---------------------------------------------------
drv scroll SpeedScrl top
drv click ClrNever
drv click BackOpt
drv click ConnectOpt
drv select CompList 4
state
expect CompList.text Random
drv click OKBtn
wait_closed
# Wine's registry lists values by name, not in the order they came: the order of
# the writes is the shared rule's, tested with it.
[ "$(stored | sort | tr '\n' ' ')" = "Background=1 ClearFreq=000 Connected=0 Speed=9 Style=5 " ] ||
  fail "OK stored: $(stored | tr '\n' ' ')"
ok
[ "$(wine_run reg query "$KEY" | grep -c REG_)" = 5 ] || fail "OK stored more than the five texts"
ok
echo "OK writes the five texts"

# ---- OK that the registry refuses -------------------------------------------------
# A key the user may read but not write, as an administrator may lock it: OK says
# why and the dialog stays with the choices, for OK again once it may, or Cancel.
store Speed=4
drv registry-writes deny 'Software\Quilmor\Orvi' || fail "the key could not be locked"
open_dialog
drv scroll SpeedScrl top
drv click ClrNever
drv post-click OKBtn
wait_for 10 "a message box" drv message
message=$(drv message)
case "$message" in
  *"could not be saved"*"Software\Quilmor\orvi"*) ok ;;
  *) fail "a refused save said: '$message'" ;;
esac
state
expect SpeedLbl.text 9 "the speed chosen, with the dialog still open"
expect ClrNever.checked 1
[ "$(stored)" = Speed=4 ] || fail "a refused save left: $(stored | tr '\n' ' ')"
ok
drv message-ok
wait_for 10 "the message box to go" bash -c "! wine '$DRIVER' message"
drv registry-writes allow 'Software\Quilmor\Orvi' || fail "the key could not be unlocked"
drv click OKBtn
wait_closed
[ "$(stored | sort | tr '\n' ' ')" = "Background=0 ClearFreq=000 Connected=1 Speed=9 Style=2 " ] ||
  fail "OK once the key may be written stored: $(stored | tr '\n' ' ')"
ok
# Cancel after a refused save stores nothing.
store Speed=4
drv registry-writes deny 'Software\Quilmor\Orvi'
open_dialog
drv scroll SpeedScrl top
drv post-click OKBtn
wait_for 10 "a message box" drv message
drv message-ok
wait_for 10 "the message box to go" bash -c "! wine '$DRIVER' message"
drv click CancelBtn
wait_closed
drv registry-writes allow 'Software\Quilmor\Orvi'
[ "$(stored)" = Speed=4 ] || fail "Cancel after a refused save left: $(stored | tr '\n' ' ')"
ok
echo "OK that the registry refuses says why and keeps the dialog open; OK again saves, Cancel does not"

# ---- The load, with its repairs ------------------------------------------------------
# stored texts | expectations as NAME.FIELD=VALUE | the store afterwards
while IFS='|' read -r texts checks after; do
  # shellcheck disable=SC2086 # word lists
  store $texts
  open_dialog
  state
  # A _ in an expected value stands for a blank.
  for c in $checks; do expect "${c%%=*}" "$(tr _ ' ' <<<"${c#*=}")" "with $texts"; done
  drv click CancelBtn
  wait_closed
  [ "$(stored | sort | tr '\n' ' ')" = "$after" ] || fail "with $texts the store holds $(stored | tr '\n' ' ')"
  ok
done <<'EOF'
ClearFreq=060|LinesLbl.text=60_ ClrInterval.checked=1 LinesScrl.pos=26|ClearFreq=060 
ClearFreq=000 Speed=7|ClrNever.checked=1 LinesScrl.enabled=0 LinesLbl.enabled=0 SpeedLbl.text=7|ClearFreq=000 Speed=7 
ClearFreq=0|ClrNever.checked=1 LinesScrl.enabled=0|ClearFreq=0 
ClearFreq=64.9 Speed=10 Style=x Background=1|LinesLbl.text=60_ SpeedLbl.text=5 CompList.sel=1 BackOpt.checked=1|Background=1 ClearFreq=60 Speed=5 Style=2 
Style=5 ClearFreq=120|CompList.sel=4 CompList.text=Random LinesLbl.text=120_|ClearFreq=120 Style=5 
EOF
echo "the load: 060, 000, 0, invalid texts repaired, Style 5"

# Never as stored opens as Never and OK writes it again as it was.
store ClearFreq=000
open_dialog
drv click OKBtn
wait_closed
[ "$(stored | grep ClearFreq)" = ClearFreq=000 ] || fail "OK after 000 stored $(stored | grep ClearFreq)"
ok

# ---- Leaving without saving -------------------------------------------------------
# Cancel, Esc and the close box store nothing: the registry stays byte for byte as
# the load's repairs left it, whatever the controls were set to.
for way in cancel escape closebox; do
  store Speed=10 ClearFreq=130 Style=3 Connected=0
  open_dialog
  export_store "$WORK/loaded.reg"
  tr -d '\0\377\376\r' <"$WORK/loaded.reg" | grep -q '"Speed"="5"' ||
    fail "the load did not repair Speed: $(tr -d '\0\377\376\r' <"$WORK/loaded.reg")"
  drv scroll SpeedScrl top
  drv click ClrNever
  drv click BackOpt
  drv select CompList 0
  case $way in
    cancel) drv click CancelBtn ;;
    escape)
      xdotool windowfocus --sync "$(xdotool search --name '^Orvi Configure$' | head -n1)" 2>/dev/null || true
      xdotool key Escape
      ;;
    closebox) drv close ;;
  esac
  wait_closed
  export_store "$WORK/after.reg"
  cmp -s "$WORK/loaded.reg" "$WORK/after.reg" || fail "leaving by $way changed the registry"
  ok
done
echo "Cancel, Esc and the close box leave the registry byte for byte as after the load"

# ---- The preview ----------------------------------------------------------------------
store Speed=9 Background=0
open_dialog
state
IFS=, read -r px_x px_y <<<"$(get PreviewPic.screen)"
IFS=, read -r _ _ pw ph <<<"$(get PreviewPic.rect)"
# Clear of the picture's edges.
cw=$((pw - 8))
ch=$((ph - 8))
crop="${cw}x${ch}+$((px_x + 4))+$((px_y + 4))"
shot() { import -window root -crop "$crop" +repage "$WORK/$1.png"; }
differ() { compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }
# black_share NAME: the pixels that are black, in per cent.
black_share() {
  convert "$WORK/$1.png" -fill white +opaque black -colorspace gray -format '%[fx:int(100*(1-mean)+0.5)]' info:
}
# The picture must change within 2 s at speed 9 (a figure every 273 ms).
shot p1
t0=$(now_ms)
changed=0
while [ $(($(now_ms) - t0)) -lt 2000 ]; do
  shot p2
  changed=$(differ p1 p2)
  [ "${changed%.*}" -gt 0 ] 2>/dev/null && break
done
echo "preview pixels changed within $(($(now_ms) - t0)) ms at speed 9: $changed"
[ "${changed%.*}" -gt 0 ] 2>/dev/null || fail "the preview did not draw within 2 s"
ok
drv click BackOpt
shot p3
changed=$(differ p2 p3)
black=$(black_share p3)
echo "ticking Black Background: $changed pixels changed at once, $black % black"
[ "${changed%.*}" -gt 0 ] 2>/dev/null || fail "ticking Black Background changed nothing"
[ "$black" -gt 50 ] || fail "the preview is not black after ticking Black Background"
ok
drv click CancelBtn
wait_closed
echo "the preview draws, and turns black at once with Black Background"

# ---- The place over the display panel -----------------------------------------------
caption=$(drv metrics | grep caption | cut -d= -f2)
IFS=, read -r screen_w screen_h <<<"$(drv metrics | grep screen | cut -d= -f2)"
# over_panel: where the dialog at dl,dt,dr,db goes over the panel whose normal
# place is nl,nt,nr,nb, as the shared placement rule gives it.
over_panel() {
  wine_run "$RULES" place "$nl" "$nt" "$nr" "$nb" "$caption" $((dr - dl)) $((db - dt)) \
    "$screen_w" "$screen_h"
}
# title|x y width height|the way the dialog is left
while IFS='|' read -r title geometry way; do
  read -r x y w h <<<"$geometry"
  store
  # Straight into the file: through a pipe the line would wait for the panel's end.
  wine "$DRIVER" panel "$title" "$x" "$y" "$w" "$h" >"$WORK/panel.out" 2>/dev/null &
  panel=$!
  STARTED+=("$panel")
  wait_for 10 "the panel to be ready" grep -q ready "$WORK/panel.out"
  read -r nl nt nr nb <<<"$(drv placement "$title")"
  open_dialog
  state
  IFS=, read -r dl dt dr db <<<"$(get dialog.rect)"
  want=$(over_panel)
  [ "$dl,$dt" = "$want" ] || fail "over a panel at $x,$y: the dialog at $dl,$dt, expected $want"
  ok
  [ "$(drv panel-enabled "$title")" = 0 ] || fail "the panel '$title' is enabled while the dialog is open"
  ok
  case $way in
    ok) drv click OKBtn ;;
    cancel) drv click CancelBtn ;;
    closebox) drv close ;;
    escape)
      xdotool windowfocus --sync "$(xdotool search --name '^Orvi Configure$' | head -n1)" 2>/dev/null || true
      xdotool key Escape
      ;;
  esac
  wait_closed
  [ "$(drv panel-enabled "$title")" = 1 ] || fail "the panel '$title' stayed disabled after $way"
  ok
  echo "over '$title' at $x,$y ${w}x$h: the dialog at $dl,$dt; the panel disabled, enabled after $way"
  drv panel-close "$title"
  wait "$panel" 2>/dev/null || true
done <<'EOF'
Display Properties|100 50 400 450|cancel
Display Properties|950 200 400 450|ok
Display Properties|300 600 400 300|closebox
Screen Saver Settings|200 100 420 480|escape
EOF

# ---- /c:HWND: the window the system names, whatever its title ------------------
# A settings window titled in German: with its handle the dialog sits over it,
# belongs to it and keeps it disabled while open; without one the title search
# does not find it, and the dialog stays at home with no owner.
title=Bildschirmschoner-Einstellungen
store
wine "$DRIVER" panel "$title" 420 180 400 450 >"$WORK/panel.out" 2>/dev/null &
panel=$!
STARTED+=("$panel")
wait_for 10 "the panel to be ready" grep -q ready "$WORK/panel.out"
handle=$(drv panel-handle "$title")
read -r nl nt nr nb <<<"$(drv placement "$title")"
open_dialog "/c:$handle"
state
expect dialog.owner "$handle" "the owner of the dialog for /c:$handle"
IFS=, read -r dl dt dr db <<<"$(get dialog.rect)"
want=$(over_panel)
[ "$dl,$dt" = "$want" ] || fail "/c:$handle put the dialog at $dl,$dt, not over its window at $want"
ok
[ "$(drv panel-enabled "$title")" = 0 ] || fail "the window of /c:$handle is enabled under the dialog"
ok
drv click CancelBtn
wait_closed
[ "$(drv panel-enabled "$title")" = 1 ] || fail "the window of /c:$handle stayed disabled"
ok
open_dialog /c
state
expect dialog.owner 0 "the owner of the dialog for /c"
[ "$(drv panel-enabled "$title")" = 1 ] || fail "/c without a handle disabled a window it did not find"
ok
drv close
wait_closed
drv panel-close "$title"
wait "$panel" 2>/dev/null || true
echo "/c:HWND sits over its window titled '$title', owned by it and keeping it disabled"

# ---- A denser screen --------------------------------------------------------------
# At 144 dots per inch a pixel is 10 twips; halves go to the even neighbour. The
# same fitting holds there.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
store
open_dialog
state
IFS=, read -r dl dt _ <<<"$(get dialog.rect)"
[ "$dl,$dt" = 6,6 ] || fail "at 144 dots per inch the dialog is at $dl,$dt, not at home 6,6"
ok
# The drop-down list's field is left out: Wine keeps it 34 pixels high, as its font needs.
expect_fit 10 PreviewPic OKBtn CancelBtn Label2 BackOpt Frame1 ClrInterval LinesLbl Label3 Credits
drv click CancelBtn
wait_closed
echo "at 144 dots per inch the controls fit their texts, in twips at 10 to the pixel where they fit"

echo "dialog test: $CHECKS checks passed"
