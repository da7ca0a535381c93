#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from the tested build, checks it with lintian and
# checks its files, installs it with dpkg -i (as root; else, or when orvi is
# already installed, it unpacks it into a folder), runs the installed program,
# removes it with dpkg -r and checks that nothing of it is left.
set -euo pipefail
BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)

WORK=$(mktemp -d)
INSTALLED=
cleanup() {
  # A failure halfway must not leave the package on the machine.
  if [ -n "$INSTALLED" ]; then dpkg -r orvi >/dev/null 2>&1 || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
# shellcheck source=../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
for tool in lintian desktop-file-validate appstreamcli man dpkg-deb readelf; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup --dev installs it)"
done

deb=$("$SOURCE_DIR/scripts/package" "$BUILD_DIR" "$WORK/out")
[ "$(basename "$deb")" = orvi_2.00-1_amd64.deb ] || fail "the package is called $(basename "$deb")"
# Reproducible: a second package of the same build is the same to the byte, and
# its members bear the last commit's time, not the time of the run.
sleep 1
again=$("$SOURCE_DIR/scripts/package" "$BUILD_DIR" "$WORK/again")
cmp "$deb" "$again" || fail "two packages of the same build differ"
epoch=$(git -C "$SOURCE_DIR" log -1 --format=%ct 2>/dev/null || true)
if [ -n "$epoch" ]; then
  newest=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time | awk '{ print $4 "T" $5 }' |
    sort -u | tail -n1)
  [ "$(date -ud "$newest" +%s)" -le "$epoch" ] || fail "a file dated $newest, after the last commit"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orvi ] || fail "Package: $(field Package)"
[ "$(field Version)" = 2.00-1 ] || fail "Version: $(field Version)"
[ "$(field Section)" = x11 ] || fail "Section: $(field Section)"
[ "$(field Recommends)" = "xscreensaver, qt6-wayland" ] || fail "Recommends: $(field Recommends)"
depends=$(field Depends)
for dep in fonts-symbola libqt6widgets6 libqt6gui6 libqt6core6 libxss1 libwayland-client0 libc6; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
[ -n "$(field Description | sed -n 2p)" ] || fail "the description has no extended text"
# The home page is named only where the build was told it.
homepage=$(sed -n 's/^ORVI_HOMEPAGE:STRING=//p' "$BUILD_DIR/CMakeCache.txt")
[ "$(field Homepage)" = "$homepage" ] || fail "Homepage: '$(field Homepage)', configured '$homepage'"

# Exactly these files, so that nothing else (the developer tools) slips in.
dpkg-deb -c "$deb" | awk '{ p = $6; sub(/^\./, "", p); if ($1 !~ /^d/) print p }' | sort >"$WORK/files"
cat >"$WORK/expected" <<'LIST'
/usr/bin/orvi
/usr/lib/systemd/user/orvi-idle.service
/usr/lib/systemd/user/orvi-swayidle.service
/usr/libexec/orvi/orvi-idle
/usr/libexec/xscreensaver/orvi
/usr/share/applications/orvi.desktop
/usr/share/applications/screensavers/orvi.desktop
/usr/share/doc/orvi/README.md.gz
/usr/share/doc/orvi/changelog.Debian.gz
/usr/share/doc/orvi/copyright
/usr/share/icons/hicolor/256x256/apps/orvi.png
/usr/share/icons/hicolor/48x48/apps/orvi.png
/usr/share/icons/hicolor/scalable/apps/orvi.svg
/usr/share/lintian/overrides/orvi
/usr/share/man/man6/orvi.6.gz
/usr/share/metainfo/org.orvi.Orvi.metainfo.xml
/usr/share/xscreensaver/config/orvi.xml
LIST
diff -u "$WORK/expected" "$WORK/files" || fail "the package holds other files than expected"

# No errors and no notes; the one warning left is explained in the README.
lintian -I --tag-display-limit 0 "$deb" >"$WORK/lintian" 2>&1 || true
grep -v -e '^W: orvi: initial-upload-closes-no-bugs ' -e 'running with root privileges' \
  "$WORK/lintian" | grep -E '^[EWI]:' && fail "lintian: $(cat "$WORK/lintian")"
echo "lintian: $(grep -c '^[EWI]:' "$WORK/lintian" || true) warning(s) left, as explained"

# The package enables no unit: no link of its own, and no script that would make one.
dpkg-deb -e "$deb" "$WORK/control"
for script in postinst preinst; do
  [ ! -e "$WORK/control/$script" ] || ! grep -q systemctl "$WORK/control/$script" ||
    fail "the package's $script enables a unit"
done

# The files themselves, unpacked.
root=$WORK/root
dpkg-deb -x "$deb" "$root"
check_tree() {
  local r=$1
  [ "$(readlink "$r/usr/libexec/xscreensaver/orvi")" = ../../bin/orvi ] ||
    fail "the hack is not a link to ../../bin/orvi"
  [ -x "$r/usr/libexec/xscreensaver/orvi" ] || fail "the hack's link leads nowhere"
  ! readelf -S "$r/usr/bin/orvi" | grep -Eq '\.(symtab|debug_info|comment)' || fail "orvi is not stripped"
  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$r/usr/share/man/man6/orvi.6.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the man page: $warnings"
  local desktop
  desktop=$(desktop-file-validate "$r/usr/share/applications/orvi.desktop" \
    "$r/usr/share/applications/screensavers/orvi.desktop" 2>&1) || fail "desktop-file-validate: $desktop"
  [ -z "$desktop" ] || fail "desktop-file-validate: $desktop"
  grep -q '^Exec=orvi -root$' "$r/usr/share/applications/screensavers/orvi.desktop" ||
    fail "the screen saver entry does not run orvi -root"
  appstreamcli validate --no-net "$r/usr/share/metainfo/org.orvi.Orvi.metainfo.xml" >"$WORK/as" 2>&1 ||
    fail "appstreamcli: $(cat "$WORK/as")"
  grep -q '<release version="2.00"' "$r/usr/share/metainfo/org.orvi.Orvi.metainfo.xml" ||
    fail "the metadata names no release 2.00"
  [ "$("$r/usr/bin/orvi" --version)" = "orvi 2.00" ] || fail "orvi --version: $("$r/usr/bin/orvi" --version)"
  # orvi --idle finds its watcher where the package put it; with nothing to watch
  # here, the watcher itself says so.
  ! readelf -S "$r/usr/libexec/orvi/orvi-idle" | grep -Eq '\.(symtab|debug_info)' ||
    fail "orvi-idle is not stripped"
  local said
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    "$r/usr/bin/orvi" --idle 2s 2>&1 || true)
  grep -q "nothing tells this session's idleness" <<<"$said" || fail "orvi --idle: $said"
  local unit=$r/usr/lib/systemd/user/orvi-idle.service
  grep -qx 'ExecStart=/usr/bin/orvi --idle 10m' "$unit" || fail "the unit starts no orvi --idle 10m"
  grep -qx 'PartOf=graphical-session.target' "$unit" || fail "the unit is not part of the session"
  grep -qx 'WantedBy=graphical-session.target' "$unit" || fail "the unit cannot be enabled"
}
check_tree "$root"

# The developer tools install on request only, and run from where they went.
cmake --install "$BUILD_DIR" --component tools --prefix "$WORK/tools" >/dev/null
"$WORK/tools/bin/orvi-render" -o "$WORK/still.png" --size 96x64 --figures 8 --seed 3 >/dev/null
[ "$(head -c 8 "$WORK/still.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "orvi-render wrote no PNG"
[ "$("$WORK/tools/bin/orvi-render" --version)" = "orvi-render 2.00" ] || fail "orvi-render --version"
[ "$("$WORK/tools/bin/orvi-trace" --version)" = "orvi-trace 2.00" ] || fail "orvi-trace --version"
"$WORK/tools/bin/orvi-trace" --help | grep -q '^usage: orvi-trace figure KIND' || fail "orvi-trace --help"

# Installed for real, where that can be done without harm.
mode=unpacked
if [ "$(id -u)" = 0 ] && ! dpkg-query -W -f='${Status}' orvi 2>/dev/null | grep -q installed; then
  mode=dpkg
fi
if [ "$mode" = dpkg ]; then
  # One install at a time on this machine; dpkg itself may be busy with another job.
  exec 9>/var/lock/orvi-package-test.lock
  flock -w 600 9 || fail "another package test holds the lock"
  for i in $(seq 120); do
    INSTALLED=1
    dpkg -i "$deb" >"$WORK/dpkg.log" 2>&1 && break
    INSTALLED=
    grep -q 'lock' "$WORK/dpkg.log" || fail "dpkg -i: $(cat "$WORK/dpkg.log")"
    sleep 1
  done
  [ -n "$INSTALLED" ] || fail "dpkg -i: $(cat "$WORK/dpkg.log")"
  dpkg -L orvi | sort >"$WORK/owned"
  while read -r f; do
    if [ ! -e "$f" ] && [ ! -L "$f" ]; then fail "dpkg -i did not install $f"; fi
  done <"$WORK/files"
  check_tree ""
  [ "$(command -v orvi)" = /usr/bin/orvi ] || fail "orvi is not on the PATH after the install"
  [ "$(man -w orvi)" = /usr/share/man/man6/orvi.6.gz ] || fail "man orvi finds $(man -w orvi)"

  dpkg -r orvi >"$WORK/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$WORK/dpkg.log")"
  INSTALLED=
  status=$(dpkg-query -W -f='${db:Status-Status}' orvi 2>/dev/null || echo not-installed)
  [ "$status" = not-installed ] || fail "after dpkg -r the package is $status"
  # Folders that other packages share stay; every file and link of orvi goes.
  while read -r f; do
    if [ -d "$f" ] && [ ! -L "$f" ]; then continue; fi
    if [ -e "$f" ] || [ -L "$f" ]; then fail "dpkg -r left $f"; fi
  done <"$WORK/owned"
  [ ! -e /usr/share/doc/orvi ] || fail "dpkg -r left /usr/share/doc/orvi"
fi
echo "PASS ($mode)"
