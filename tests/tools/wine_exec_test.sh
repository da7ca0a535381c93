#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cmake/wine-exec tries again only a start that Wine failed (status 1, nothing
# printed) and passes every other outcome on unchanged. A stand-in `wine` plays
# each case from a script of outcomes, one line per start.
set -euo pipefail
exec_script=${1:?usage: $0 WINE_EXEC}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each start takes the next line of $work/plan: STATUS [OUTPUT]; the starts are
# counted in $work/starts.
cat >"$work/wine" <<'FAKE'
#!/usr/bin/env bash
n=$(($(cat "$PLAN.starts" 2>/dev/null || echo 0) + 1))
echo "$n" >"$PLAN.starts"
read -r status text < <(sed -n "${n}p" "$PLAN")
echo "said on start $n" >&2
[ -n "${text:-}" ] && printf '%s\n' "$text"
exit "$status"
FAKE
chmod +x "$work/wine"

# shellcheck source=../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# check DESCRIPTION STATUS OUTPUT STARTS PLAN-LINES...
check() {
  local what=$1 want_status=$2 want_out=$3 want_starts=$4
  shift 4
  printf '%s\n' "$@" >"$work/plan"
  rm -f "$work/plan.starts"
  local status=0
  PLAN="$work/plan" PATH="$work:$PATH" bash "$exec_script" prog.exe --flag \
    >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = "$want_status" ] || fail "$what: status $status, not $want_status"
  [ "$(cat "$work/out")" = "$want_out" ] || fail "$what: printed '$(cat "$work/out")'"
  [ "$(cat "$work/plan.starts")" = "$want_starts" ] ||
    fail "$what: $(cat "$work/plan.starts") starts, not $want_starts"
  grep -q "said on start $want_starts" "$work/err" || fail "$what: the last start's errors are lost"
}

check "a clean run" 0 "listed" 1 "0 listed"
check "a failed start, then a run" 0 "listed" 2 "1" "0 listed"
check "two failed starts, then a run" 0 "listed" 3 "1" "1" "0 listed"
check "a start that never succeeds" 1 "" 3 "1" "1" "1" "0 listed"
check "a test that fails with output" 1 "FAILED" 1 "1 FAILED" "0 listed"
check "a crash" 3 "" 1 "3" "0 listed"
check "another status with no output" 2 "" 1 "2" "0 listed"
grep -q "try 1 of 3" <(
  printf '%s\n' 1 "0 ok" >"$work/plan"
  rm -f "$work/plan.starts"
  PLAN="$work/plan" PATH="$work:$PATH" bash "$exec_script" prog.exe 2>&1 >/dev/null
) || fail "a retried start is not reported"
echo "wine-exec: all cases pass"
