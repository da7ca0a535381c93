#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The password case of orvi.scr under Wine, as on Windows 98: a stand-in
# password.cpl in the system folder, the platform of the 95/98 family, and the
# user's password flag on. A refused password keeps the saver, which then again
# tolerates three mouse moves; the accepted one closes it, also when the saver
# closes on losing the activation. The flag stored as the
# text 1 (bytes 31 00) is off, and on the NT family no check is made at all.
source "$(dirname "$0")/e2e_common.sh" "$@"
[ -f "$FAKE_CPL" ] || fail "missing $FAKE_CPL"

set_setting Speed 9
cp "$FAKE_CPL" "$WINEPREFIX/drive_c/windows/system32/password.cpl"
wine reg add 'HKCU\Software\Wine\AppDefaults\orvi.scr' /v Version /d win98 /f >/dev/null 2>&1
use_password() {
  wine reg add 'HKCU\Control Panel\Desktop' /v ScreenSaveUsePassword /t REG_BINARY /d "$1" /f \
    >/dev/null 2>&1
}
export ORVI_FAKE_ANSWERS=0,1
ORVI_FAKE_LOG=$(winepath -w "$WORK/verify.log")
export ORVI_FAKE_LOG
calls() { [ -f "$WORK/verify.log" ] && wc -l <"$WORK/verify.log" || echo 0; }

use_password 01000000
xdotool mousemove 100 100
start_saver
after_two_figures
xdotool key a
wait_for 10 "the password check" grep -q "verify 1 owner window answer 0" "$WORK/verify.log"
after_two_figures
alive "$SAVER_PID" || fail "the saver closed after a refused password"
move_pointer 300 300
move_pointer 500 300
move_pointer 500 500
alive "$SAVER_PID" || fail "the saver closed on the third move after the refusal"
[ "$(calls)" = 1 ] || fail "the password was asked for again before the fourth move"
xdotool mousemove 700 500
wait_exit "$SAVER_PID" 10 "the saver after the fourth move and the accepted password"
grep -q "verify 2 owner window answer 1" "$WORK/verify.log" ||
  fail "no second check: $(cat "$WORK/verify.log")"
[ "$(probe active)" = 1 ] || fail "the screen saver flag was not given back"

# Losing the activation asks for the password as a key does: refused, the saver
# stays; the next loss asks again, and the right password closes it.
rm -f "$WORK/verify.log"
start_saver
after_two_figures
probe post "orvi Screen Saver" 0x1C 0 || fail "could not post WM_ACTIVATEAPP"
wait_for 10 "the second password check" grep -q "verify 1 owner window answer 0" "$WORK/verify.log"
after_two_figures
alive "$SAVER_PID" || fail "the saver closed on losing the activation with the password refused"
probe post "orvi Screen Saver" 0x06 0 || fail "could not post WM_ACTIVATE"
wait_exit "$SAVER_PID" 10 "the saver after losing the activation and the accepted password"
[ "$(calls)" = 2 ] || fail "losing the activation asked $(calls) times, not twice"

# The text 1 is not the number 1.
rm -f "$WORK/verify.log"
use_password 3100
start_saver
after_two_figures
xdotool key a
wait_exit "$SAVER_PID" 10 "the saver with the password stored as text"
[ "$(calls)" = 0 ] || fail "the bytes 31 00 turned the password on"

# The NT family checks nothing of its own, whatever the flag.
wine reg delete 'HKCU\Software\Wine\AppDefaults\orvi.scr' /v Version /f >/dev/null 2>&1
use_password 01000000
start_saver
after_two_figures
xdotool key a
wait_exit "$SAVER_PID" 10 "the saver on the NT family"
[ "$(calls)" = 0 ] || fail "the NT family asked for a password"
echo "password: refused keeps the saver, accepted closes it; 31 00 and NT ask nothing"
