# SPDX-License-Identifier: MIT
# Waiting on processes, shared by the end-to-end helpers of every host.
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

now_ms() { date +%s%3N; }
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
