# SPDX-License-Identifier: MIT
# Waiting on processes, shared by the end-to-end helpers of every host.
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

now_ms() { date +%s%3N; }

# stop_started: ends every process in the array STARTED and waits for each, as a
# script's clean-up does.
stop_started() {
  local pid
  for pid in "${STARTED[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${STARTED[@]}"; do wait "$pid" 2>/dev/null || true; done
}
alive() { kill -0 "$1" 2>/dev/null; }

# wait_exit PID SECONDS [WHAT]: sets RC to its status, or fails when it still runs then.
wait_exit() {
  local pid=$1 limit=$2 what=${3:-process $1} i
  for i in $(seq $((limit * 20))); do
    alive "$pid" || break
    sleep 0.05
  done
  alive "$pid" && fail "$what still runs after ${limit}s"
  RC=0
  wait "$pid" || RC=$?
}
