// SPDX-License-Identifier: MIT
// orvi-idle SECONDS SAVER: the idle watcher that `orvi --idle` becomes.
#include <iostream>
#include <string>

#include "idle/idle_watcher.h"
#include "rules/idle_command.h"
#include "session/unix_signals.h"

int main(int argc, char** argv) {
  const auto wait = argc == 3 ? orvi::ParseIdleWait(std::string(argv[1]) + "s") : std::nullopt;
  if (!wait || argv[2][0] != '/') {
    std::cerr << "orvi-idle: started by `orvi --idle`, which see\n";
    return 2;
  }
  const int status = orvi::RunIdleWatcher(argc, argv, *wait, argv[2]);
  orvi::EndByReceivedSignal();
  return status;
}
