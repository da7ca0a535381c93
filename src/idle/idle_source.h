// SPDX-License-Identifier: MIT
// Where the idle watcher learns that the session has been idle for its wait: a
// Wayland compositor's idle protocol, GNOME's idle monitor, or the X server.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace orvi {

class IdleSource {
 public:
  virtual ~IdleSource() = default;

  // What the source is, for the line that tells the user.
  virtual std::string name() const = 0;
  // Runs on the event loop each time the session has been idle for the wait.
  void SetOnIdle(std::function<void()> onIdle) { onIdle_ = std::move(onIdle); }
  // Runs when the source can no longer tell (the compositor or server went away).
  void SetOnLost(std::function<void()> onLost) { onLost_ = std::move(onLost); }
  // Counts the wait from now on: after the saver, or once the desktop is no
  // longer held awake, so that the saver never starts at the first moment.
  virtual void Restart() = 0;
  // While held, the wait never runs out (programs asked the desktop to stay
  // awake); let go, the wait counts from then.
  virtual void Hold(bool held) {
    if (!held) Restart();
  }

 protected:
  void Idle() {
    if (onIdle_) onIdle_();
  }
  void Lost() {
    if (onLost_) onLost_();
  }

 private:
  std::function<void()> onIdle_;
  std::function<void()> onLost_;
};

}  // namespace orvi
