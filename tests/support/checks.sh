# SPDX-License-Identifier: MIT
# Failing and waiting, for every shell test. A test whose helpers can say more on
# a failure (a server's log, say) defines fail_details; fail runs it.

# fail MESSAGE...: ends the test with the message on standard error.
fail() {
  echo "FAIL: $*" >&2
  if declare -F fail_details >/dev/null; then fail_details >&2 || true; fi
  exit 1
}

# until_true SECONDS COMMAND...: runs the command, its output dropped, until it
# succeeds; returns 1 when it has not after SECONDS x 20 tries 0.05 s apart (a slow
# command on a loaded machine gets its tries all the same).
until_true() {
  local limit=$1 _
  shift
  for _ in $(seq $((limit * 20))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

# wait_for SECONDS WHAT COMMAND...: until_true, or fails naming WHAT.
wait_for() {
  local limit=$1 what=$2
  shift 2
  until_true "$limit" "$@" || fail "waited ${limit}s for $what"
}
