// SPDX-License-Identifier: MIT
// What keeps the desktop awake besides the compositor's own idle inhibitors: the
// freedesktop screen-saver service's Inhibit calls, which browsers and video
// players make, and GNOME's session inhibitions. Where another program owns the
// service (GNOME, KDE), the watcher asks the session when the wait runs out;
// where nobody does (sway, a plain X11 session), the watcher is the service and
// keeps the inhibitions itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace orvi {

class AwakeRequests {
 public:
  virtual ~AwakeRequests() = default;
  // Whether something asked the desktop to stay awake, now.
  virtual bool Inhibited() = 0;
  // Runs with true when the first inhibition that the watcher holds comes and
  // with false when the last one ends; and with false when the session's own
  // inhibitions end.
  void SetOnHeld(std::function<void(bool)> onHeld) { onHeld_ = std::move(onHeld); }
  // Runs when a program asks the service to count as user activity.
  void SetOnActivity(std::function<void()> onActivity) { onActivity_ = std::move(onActivity); }
  // Tells the service whether the saver is on screen (its GetActive).
  virtual void SetSaverActive(bool active) = 0;

 protected:
  void Held(bool held) {
    if (onHeld_) onHeld_(held);
  }
  void Activity() {
    if (onActivity_) onActivity_();
  }

 private:
  std::function<void(bool)> onHeld_;
  std::function<void()> onActivity_;
};

// On the session bus; nothing where there is none. note gets a line for the user
// when the service's name could not be taken although nobody owns it.
std::unique_ptr<AwakeRequests> OpenAwakeRequests(std::string& note);

}  // namespace orvi
