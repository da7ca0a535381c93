// SPDX-License-Identifier: MIT
#include "session/unix_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>

namespace orvi {

namespace {

// A signal handler writes the signal's number as one byte into a socket pair; a QSocketNotifier on
// the other end wakes the event loop, which reads it and calls onSignal outside signal context.
// The descriptors are global because a handler gets no object pointer. The first number stays in
// firstSignal after the object goes, for EndByReceivedSignal.
int pipeFds[2] = {-1, -1};
volatile sig_atomic_t firstSignal = 0;
constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int signo) {
  if (firstSignal == 0) firstSignal = signo;
  const unsigned char byte = static_cast<unsigned char>(signo);
  // Only async-signal-safe calls here; a full pipe loses nothing that matters.
  [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal)
    : onSignal_(std::move(onSignal)) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeFds) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
    unsigned char byte = 0;
    // The pair is non-blocking, so the read fails once it is drained and the loop ends.
    while (::read(pipeFds[0], &byte, 1) == 1) {
      if (onSignal_) onSignal_(byte);
    }
  });
  // Handlers go in last, when the pair is ready; had it failed, the signals would keep their
  // earlier action.
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (const int s : kSignals) ::sigaction(s, &sa, nullptr);
}

TerminationSignals::~TerminationSignals() {
  // Default actions come back before the descriptors close, or a late signal would write to a
  // closed or reused number.
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (const int s : kSignals) ::sigaction(s, &sa, nullptr);
  notifier_.reset();
  for (int& fd : pipeFds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

int ReceivedTerminationSignal() { return firstSignal; }

void EndByReceivedSignal() {
  const int signo = firstSignal;
  if (signo == 0) return;
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  ::sigaction(signo, &sa, nullptr);
  // A blocked signal would only stay pending after raise, so it is unblocked first.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signo);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signo);
  ::_exit(128 + signo);  // the signal's default action did not end the process
}

}  // namespace orvi
