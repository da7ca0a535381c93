#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The AppStream metadata names a home page and screenshots only when the build is
# given them, escapes them as XML wants, and validates either way.
set -euo pipefail
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v appstreamcli >/dev/null || fail "appstreamcli is missing (scripts/setup --dev installs it)"

write() {
  cmake -DMETAINFO_IN="$SOURCE_DIR/packaging/metainfo/orvi.metainfo.xml.in" \
    -DMETAINFO_OUT="$WORK/$1.xml" "${@:2}" -P "$SOURCE_DIR/packaging/metainfo/metainfo.cmake"
  appstreamcli validate --no-net "$WORK/$1.xml" >"$WORK/$1.log" 2>&1 ||
    fail "appstreamcli ($1): $(cat "$WORK/$1.log")"
}

write bare
! grep -q -e '<url' -e '<screenshot' -e '@' "$WORK/bare.xml" ||
  fail "addresses named without being given: $(grep -e '<url' -e '<screenshot' -e '@' "$WORK/bare.xml")"

write given -DORVI_HOMEPAGE='https://orvi.test/?a=1&b=2' -DORVI_SCREENSHOTS_URL=https://img.orvi.test/2.00/
grep -qF '<url type="homepage">https://orvi.test/?a=1&amp;b=2</url>' "$WORK/given.xml" ||
  fail "no escaped home page: $(grep '<url' "$WORK/given.xml")"
[ "$(grep -c '<image>https://img.orvi.test/2.00/[a-z]*\.png</image>' "$WORK/given.xml")" = 2 ] ||
  fail "the screenshots: $(grep '<image>' "$WORK/given.xml")"
grep -q '<screenshot type="default">' "$WORK/given.xml" || fail "no default screenshot"
echo PASS
