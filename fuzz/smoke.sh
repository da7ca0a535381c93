#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One fuzz target's smoke run: a fixed number of runs, the same every time, from
# its seeds alone; new inputs and what a failure leaves go to WORK (a folder of its
# own when not given). Prints libFuzzer's log and exits with its status.
#   fuzz/smoke.sh FUZZ_TARGET SEEDS [WORK]
set -euo pipefail
exe=$1
seeds=$2
work=${3:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/new"
"$exe" -runs=3000 -seed=1 -max_total_time=120 -artifact_prefix="$work/" "$work/new" "$seeds" 2>&1
