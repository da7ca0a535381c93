#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The man page formats without a warning and names every option that
# `orvi --help` lists, so that neither drifts from the other.
set -euo pipefail
BUILD_DIR=${1:?usage: $0 BUILD_DIR}
PAGE=$(cd "$(dirname "$0")/../.." && pwd)/packaging/man/orvi.6
# shellcheck source=../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

warnings=$(groff -man -ww -z "$PAGE" 2>&1)
[ -z "$warnings" ] || fail "groff: $warnings"
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$PAGE" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man: $warnings"
fi

text=$(groff -man -Tutf8 -P-cbou "$PAGE" 2>/dev/null | sed 's/‐/-/g; s/−/-/g')
options=$("$BUILD_DIR/src/host/orvi" --help | grep -oE '(^|[ |,[])(--?[a-z][-a-z]*|/[a-z])\b' |
  sed -E 's/^[ |,[]//' | sort -u)
[ -n "$options" ] || fail "orvi --help lists no options"
missing=()
for opt in $options; do
  grep -qE -- "(^|[^-a-z])$opt([^-a-z]|$)" <<<"$text" || missing+=("$opt")
done
[ ${#missing[@]} -eq 0 ] || fail "the man page does not describe: ${missing[*]}"
echo "PASS: $(wc -w <<<"$options") options, all in the man page"
