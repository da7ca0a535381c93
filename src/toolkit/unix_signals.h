// SPDX-License-Identifier: MIT
// SIGTERM, SIGINT and SIGHUP turned into a call on the GUI thread, so that a
// window can run its unload and the program end cleanly instead of dying with the
// cursor hidden and the server's screen saver off.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace orvi {

class TerminationSignals {
 public:
  // onSignal gets the signal's number; one instance at a time.
  explicit TerminationSignals(std::function<void(int)> onSignal);
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  std::function<void(int)> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace orvi
