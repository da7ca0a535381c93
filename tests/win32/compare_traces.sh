#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs another build of orvi-trace (the Windows one under Wine, or the WebAssembly
# one under node) and the native build on the same random cases (figures, engine
# runs, settings reads, scripted and seeded draws, wrong command lines) and checks
# that both print the same lines, the same errors and end with the same status.
#   compare_traces.sh NATIVE_TOOL OTHER_TOOL [CASES] [SEED]
# ORVI_TRACE_RUNNER is the program that runs the other build (wine when unset; it
# then expects a Wine prefix, tests/win32/wine_common.sh); ORVI_TRACE_BUILD names
# it in the messages.
set -euo pipefail

native=$(readlink -f "$1")
windows=$(readlink -f "$2")
runner=${ORVI_TRACE_RUNNER:-wine}
build=${ORVI_TRACE_BUILD:-Windows}
cases=${3:-300}
seed=${4:-$(date +%s)}
jobs=${ORVI_JOBS:-4}

work=$(mktemp -d)
[ -n "${ORVI_KEEP:-}" ] && echo "compare_traces: cases in $work" >&2
trap '[ -n "${ORVI_KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"

# One case per line, its arguments separated by '|'. Random files are written
# beside the list as draws<i>.txt.
awk -v n="$cases" -v seed="$seed" '
  function pick(a, k) { return a[1 + int(rand() * k)] }
  function coord() { return rand() < 0.8 ? 5 * int(rand() * 95) : int(rand() * 65536) - 32768 }
  function point() { return coord() "," coord() }
  function rgb() { return int(rand() * 256) "," int(rand() * 256) "," int(rand() * 256) }
  function draws(i,   f, k, m) {
    f = "draws" i ".txt"; m = 20 + int(rand() * 400)
    print "# draws for case " i > f
    for (k = 0; k < m; k++) {
      if (rand() < 0.02) print "" > f
      printf "%.17g\n", rand() > f
    }
    close(f)
    return f
  }
  function source(i) {
    if (rand() < 0.25) return "|--random|" draws(i)
    return "|--seed|" sprintf("%.0f", int(rand() * 4294967296))
  }
  function divisor() { return rand() < 0.4 ? "|--divisor|3" : "" }
  function sets(   s, k, c) {
    s = ""; c = int(rand() * 4)
    for (k = 0; k < c; k++) s = s "|--set|" pick(keys, nkeys) "=" pick(texts, ntexts)
    return s
  }
  BEGIN {
    srand(seed)
    nkeys = split("Speed Background Connected ClearFreq Style speed STYLE", keys, " ")
    ntexts = split("5,10,,a,0,7,1 , 1,2,060,000,60.4,64.9,315,330,-10,4.6,2.5,6,1e3,9,3,1,320", texts, ",")
    nbad = split("figure|13|--from|0,0|--to|5,5|--rgb|0,0,0;figure|1|--from|5,5|--to|5,5|--rgb|1,2,3;engine|--figures|x;settings|--from|1,1;bogus;engine|--divisor|2;figure|2|--from|0,0|--to|10,10|--rgb|256,0,0", bad, ";")
    for (i = 1; i <= n; i++) {
      r = rand()
      if (r < 0.55) {
        line = "figure|" (1 + int(rand() * 12)) "|--from|" point() "|--to|" point() "|--rgb|" rgb() source(i) divisor()
      } else if (r < 0.85) {
        line = "engine|--figures|" (1 + int(rand() * 40)) sets() source(i) divisor()
        if (rand() < 0.3) line = line "|--tick0|" sprintf("%.0f", 4294967295 - int(rand() * 5000))
      } else if (r < 0.97) {
        line = "settings" sets() source(i)
      } else {
        line = pick(bad, nbad)
      }
      print line
    }
  }' > cases.txt

run_windows() {
  local i=$1 args status=0
  IFS='|' read -r -a args <<<"$(sed -n "${i}p" cases.txt)"
  "$runner" "$windows" "${args[@]}" >"w$i.raw" 2>"w$i.rawerr" </dev/null || status=$?
  echo "$status" >"w$i.status"
  tr -d '\r' <"w$i.raw" >"w$i.out"
  tr -d '\r' <"w$i.rawerr" >"w$i.err"
}

run_chunk() {
  local i args status
  while IFS= read -r i; do
    IFS='|' read -r -a args <<<"$(sed -n "${i}p" cases.txt)"
    status=0
    "$native" "${args[@]}" >"n$i.out" 2>"n$i.err" </dev/null || status=$?
    echo "$status" >"n$i.status"
    run_windows "$i"
  done <"$1"
}

same() {
  local i=$1
  cmp -s "n$i.out" "w$i.out" && cmp -s "n$i.err" "w$i.err" && cmp -s "n$i.status" "w$i.status"
}

seq 1 "$cases" | split -n "r/$jobs" - chunk.
for chunk in chunk.*; do run_chunk "$chunk" & done
wait

failed=0
for i in $(seq 1 "$cases"); do
  same "$i" && continue
  # Wine very rarely ends a program with status 1 and no output: once more, no more.
  if [ "$runner" = wine ] && [ "$(cat "w$i.status")" = 1 ] && [ ! -s "w$i.out" ] && [ ! -s "w$i.err" ]; then
    run_windows "$i"
    same "$i" && continue
  fi
  echo "case $i differs: orvi-trace $(sed -n "${i}p" cases.txt | tr '|' ' ')" >&2
  for part in out err status; do
    diff "n$i.$part" "w$i.$part" | head -5 >&2 || true
  done
  failed=1
done

lines=$(cat n*.out | wc -l)
statuses=$(cat n*.status | sort | uniq -c | awk '{printf "%s%s x%s", sep, $2, $1; sep=", "}')
if [ "$failed" -ne 0 ]; then
  echo "compare_traces: the $build build differs (seed $seed)" >&2
  exit 1
fi
echo "compare_traces: $cases cases ($statuses by exit status), $lines lines, the same in the $build build (seed $seed)"
