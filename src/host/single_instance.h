// SPDX-License-Identifier: MIT
// Finding a running instance of the program by its window title from another
// process, and asking it to come to the front. Each instance that owns a titled
// window keeps a beacon: a local socket private to the user, named from the title
// folded to lower case.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orvi {

// Asks a running instance whose window title matches this one without regard to
// case to come to the front; true when one answered.
bool BringRunningInstanceToFront(std::string_view title);

// True when an instance with this title is running; it is not disturbed.
bool IsInstanceRunning(std::string_view title);

// While it lives, this process's window can be found by the title; onActivate runs
// (on the GUI thread) when another process asks it to come forward.
class InstanceBeacon {
 public:
  InstanceBeacon(std::string_view title, std::function<void()> onActivate);
  ~InstanceBeacon();
  InstanceBeacon(const InstanceBeacon&) = delete;
  InstanceBeacon& operator=(const InstanceBeacon&) = delete;

  // False when another live instance already holds the title (or the socket could
  // not be made); the window then simply cannot be found.
  bool listening() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// The socket path that stands for a title; exposed for tests. Empty when there is
// no private folder for it (see BeaconDir), and then no instance can be found.
std::string BeaconPath(std::string_view title);

}  // namespace orvi
