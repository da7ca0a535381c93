// SPDX-License-Identifier: MIT
// `orvi --idle`: a quiet watcher for the user's graphical session that starts the
// saver, as a child process, each time the session has been idle for the wait.
// It is a program of its own, orvi-idle, which `orvi --idle` becomes: it loads
// no toolkit for windows, so it stays small while it waits.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace orvi {

// Finds other watchers by this name, as the saver and the dialog are found by
// their titles.
inline constexpr std::string_view kIdleWatcherName = "orvi Idle Watcher";

// Runs until a termination signal or the loss of the idle source, starting
// `saver /s`; the exit status: 1 when it cannot watch (another watcher,
// XScreenSaver's daemon, no idle source), else 0.
int RunIdleWatcher(int argc, char** argv, std::chrono::seconds wait, const std::string& saver);

// In `orvi --idle`: replaces this process with the watcher, which starts this
// program as the saver. Returns only when that fails, with the exit status.
int BecomeIdleWatcher(std::chrono::seconds wait);

}  // namespace orvi
