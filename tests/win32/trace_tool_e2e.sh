#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvi-trace.exe under Wine as on Linux: a random file whose name the ANSI code
# page cannot hold, and draws through standard input read as bytes (a 0x1A or a
# carriage return in them is what it is on every system).
set -euo pipefail
BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
TOOL="$BUILD_DIR/tools/orvi-trace.exe"
[ -f "$TOOL" ] || { echo "missing $TOOL" >&2; exit 1; }
# shellcheck source=wine_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_common.sh"
# shellcheck source=../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

WORK=$(mktemp -d)
trap 'wine_stop; rm -rf "$WORK"' EXIT
wine_start "$WORK/prefix"
cd "$WORK"

FIGURE=(figure 2 --from "1,1" --to "200,100" --rgb "10,20,30")
# trace NAME ARGS...: the tool's output, errors and status in NAME.out/.err/.status.
trace() {
  local name=$1 status=0
  shift
  wine "$TOOL" "$@" >"$name.out" 2>"$name.err" || status=$?
  tr -d '\r' <"$name.out" >"$name.lines"
  tr -d '\r' <"$name.err" >"$name.said"
  echo "$status" >"$name.status"
}
same() { # same A B: both runs printed and said the same, with the same status
  cmp -s "$1.lines" "$2.lines" || fail "$1 and $2 print differently"
  cmp -s "$1.said" "$2.said" || fail "$1 said '$(cat "$1.said")', $2 '$(cat "$2.said")'"
  cmp -s "$1.status" "$2.status" || fail "$1 ended $(cat "$1.status"), $2 $(cat "$2.status")"
}

# ---- A file name beyond the ANSI code page -----------------------------------------
for i in $(seq 60); do echo "0.$((i * 13 % 97 + 1))"; done >plain.txt
cp plain.txt 日本.txt
cp plain.txt 'Ωmega ä.txt'
trace plain "${FIGURE[@]}" --random plain.txt
[ "$(cat plain.status)" = 0 ] || fail "the plain file: status $(cat plain.status): $(cat plain.said)"
grep -q '^End ' plain.lines || fail "the plain file drew no figure"
trace japanese "${FIGURE[@]}" --random 日本.txt
same plain japanese
trace greek "${FIGURE[@]}" --random 'Ωmega ä.txt'
same plain greek
# A missing one is named as it was typed.
trace missing "${FIGURE[@]}" --random 日本-none.txt
[ "$(cat missing.status)" = 2 ] || fail "a missing file: status $(cat missing.status)"
grep -q '"日本-none.txt"' missing.said || fail "a missing file was named as: $(cat missing.said)"
echo "random files with names beyond the ANSI code page are read"

# ---- Standard input as bytes -------------------------------------------------------
# A 0x1A in the third line: a wrong draw there, as on Linux, not the end of the input.
{ head -n 2 plain.txt; printf '0.\x1a5\n'; tail -n +3 plain.txt; } >substitute.txt
trace from-file "${FIGURE[@]}" --random substitute.txt
trace from-stdin "${FIGURE[@]}" --random - <substitute.txt
same from-file from-stdin
[ "$(cat from-stdin.status)" = 2 ] || fail "0x1A in the input: status $(cat from-stdin.status)"
grep -q 'line 3 of the random file' from-stdin.said || fail "0x1A said: $(cat from-stdin.said)"
# Carriage returns before the line ends are read as on Linux, from a file or a pipe.
sed 's/$/\r/' plain.txt >crlf.txt
trace crlf-file "${FIGURE[@]}" --random crlf.txt
trace crlf-stdin "${FIGURE[@]}" --random - <crlf.txt
same crlf-file crlf-stdin
same plain crlf-stdin
echo "standard input is read as bytes"
echo "trace tool test: passed"
