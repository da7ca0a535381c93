// SPDX-License-Identifier: MIT
// `orvi --idle [TIME]`: whether the command line asks for the idle watcher, and
// how long the session must be idle before the saver starts.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvi {

inline constexpr std::chrono::seconds kDefaultIdleWait{600};
// The X server counts its own screen-saver wait in 16-bit seconds; nine hours
// stays inside it and beyond any wait a desktop asks for.
inline constexpr std::chrono::seconds kLongestIdleWait{9 * 3600};

struct IdleCommand {
  bool requested = false;  // the arguments name --idle
  std::chrono::seconds wait = kDefaultIdleWait;
  std::string error;  // one line; the command is refused when set
};

// A wait as the user writes it: "90s", "10m", "1h", or a bare number of minutes.
// Nothing when it is not one of those, is zero, or is longer than the longest wait.
std::optional<std::chrono::seconds> ParseIdleWait(std::string_view text);

// --idle, alone or followed by one wait (also as --idle=TIME); any other argument
// beside it is an error.
IdleCommand ParseIdleCommand(const std::vector<std::string>& args);

// The lines of `orvi --help` that tell of the idle watcher.
std::string_view IdleUsageText();

}  // namespace orvi
