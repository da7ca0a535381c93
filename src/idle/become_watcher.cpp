// SPDX-License-Identifier: MIT
// `orvi --idle` hands over to orvi-idle, installed beside the program in the
// folder for programs that only other programs start.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>
#include <string>

#include "cli/quote.h"
#include "idle/idle_watcher.h"

namespace orvi {

int BecomeIdleWatcher(std::chrono::seconds wait) {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    std::cerr << "orvi: cannot tell where this program is: " << std::strerror(errno) << '\n';
    return 1;
  }
  self[n] = '\0';
  std::string program(self);
  const std::string folder = program.substr(0, program.rfind('/') + 1);
  const std::string watcher = folder + ORVI_IDLE_WATCHER_FROM_BIN;
  const std::string seconds = std::to_string(wait.count());
  char* const argv[] = {const_cast<char*>("orvi-idle"), const_cast<char*>(seconds.c_str()),
                        program.data(), nullptr};
  ::execv(watcher.c_str(), argv);
  std::cerr << "orvi: cannot start the idle watcher " << Quoted(watcher) << ": "
            << std::strerror(errno) << '\n';
  return 1;
}

}  // namespace orvi
