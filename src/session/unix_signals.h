// SPDX-License-Identifier: MIT
// SIGTERM, SIGINT and SIGHUP turned into a call on the GUI thread, so that a
// window can run its unload and the program end cleanly instead of dying with the
// cursor hidden and the server's screen saver off. Once clean, the program still
// ends as the signal would have ended it, so that its caller can tell a signal from
// a user's touch.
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

// The first termination signal that came while a TerminationSignals lived; 0 for none.
int ReceivedTerminationSignal();

// After the clean-up: when a termination signal came, ends the process by that
// signal with its default action (exit status 128 + its number to a shell). Returns
// only when none came.
void EndByReceivedSignal();

}  // namespace orvi
