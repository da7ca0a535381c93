// SPDX-License-Identifier: MIT
// Finding a running instance of the program by its window title from another
// process, and asking it to come to the front. A title belongs to the one process
// that holds a lock on a file named from it (folded to lower case) in a folder
// private to the user; the kernel lets only one hold it and takes it back when that
// process ends, however it ends. The holder's window keeps a beacon beside it: a
// local socket on which it hears that another start wants it forward.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orvi {

// Asks a running instance whose window title matches this one without regard to
// case to come to the front; true when one holds the title (one that has just
// taken it is given a moment to start listening).
bool BringRunningInstanceToFront(std::string_view title);

// True when an instance with this title is running; it is not disturbed, and a
// start that tries to take the title meanwhile still gets it.
bool IsInstanceRunning(std::string_view title);

// Takes the title for this process, in one step that no other start can come
// between; false when another instance holds it. True where no private folder can
// be had (nothing can be found there, so nothing keeps this one from running).
// This process keeps the title until it ends or until a beacon that took it over
// goes; a second call while it holds the title is true.
bool ClaimInstance(std::string_view title);

// While it lives, this process holds the title (taking it over from
// ClaimInstance, or taking it now) and its window can be found by it; onActivate
// runs (on the GUI thread) when another process asks it to come forward. When it
// goes, the title is free again.
class InstanceBeacon {
 public:
  InstanceBeacon(std::string_view title, std::function<void()> onActivate);
  ~InstanceBeacon();
  InstanceBeacon(const InstanceBeacon&) = delete;
  InstanceBeacon& operator=(const InstanceBeacon&) = delete;

  // False when another live instance already holds the title, another beacon of
  // this process has it, or the socket could not be made; the window then simply
  // cannot be found.
  bool listening() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// The socket path that stands for a title; exposed for tests. Empty when there is
// no private folder for it (see BeaconDir), and then no instance can be found.
// The lock that holds the title is the same path with ".lock" after it.
std::string BeaconPath(std::string_view title);

}  // namespace orvi
