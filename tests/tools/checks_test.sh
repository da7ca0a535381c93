#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The shell tests' fail, until_true and wait_for (tests/support/checks.sh): each
# case runs in a shell of its own, since fail ends the shell it runs in.
set -euo pipefail
checks=${1:?usage: $0 CHECKS_SH}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

errors=0
# expect DESCRIPTION STATUS STDERR-PATTERN SCRIPT: the script, after sourcing the
# helpers, ends with STATUS and says something matching the pattern on stderr
# (nothing at all for an empty pattern).
expect() {
  local what=$1 want_status=$2 want_err=$3 script=$4 status=0
  bash -c "source '$checks'; $script" >"$work/out" 2>"$work/err" || status=$?
  local said=true
  if [ -n "$want_err" ]; then grep -Eq "$want_err" "$work/err" || said=false; fi
  if [ -z "$want_err" ] && [ -s "$work/err" ]; then said=false; fi
  if [ "$status" != "$want_status" ] || ! $said; then
    echo "FAIL: $what: status $status (want $want_status), said: $(cat "$work/err")" >&2
    errors=1
  fi
}

expect "fail ends the test with its message" 1 '^FAIL: it broke$' \
  'fail it broke; echo after >&2'
expect "fail adds what fail_details says" 1 'server log line' \
  'fail_details() { echo "server log line"; }; fail gone'
# shellcheck disable=SC2016 # expanded by the inner shell
expect "until_true returns at the first success" 0 '' \
  'n=0; until_true 5 eval "n=\$((n + 1)); [ \$n -ge 3 ]"; [ "$n" = 3 ] || echo "ran $n times" >&2'
expect "until_true gives up with status 1" 0 '' \
  'if until_true 1 false; then echo "said true" >&2; fi'
expect "until_true drops the command's output" 0 '' \
  'until_true 1 sh -c "echo noise; echo noise >&2"'
expect "wait_for fails naming what it waited for" 1 '^FAIL: waited 1s for the moon$' \
  'wait_for 1 "the moon" false'
expect "wait_for goes on once the command succeeds" 0 '^done$' \
  'touch '"'$work/flag'"'; wait_for 2 "the flag" test -e '"'$work/flag'"'; echo done >&2'
exit $errors
