// SPDX-License-Identifier: MIT
#include "rules/idle_command.h"

#include <cstdint>

#include "cli/quote.h"

namespace orvi {

namespace {

// Finds the first argument that names the switch, takes its wait from the text after "=" or from
// the next argument, and refuses the command if anything else is left over. Leftovers are checked
// before the wait is parsed, so they are reported ahead of a bad wait. Without the switch the
// other arguments are not judged, and the result keeps requested false and no error.
constexpr std::string_view kSwitch = "--idle";

// The "=" must follow at once, so "--idleness" is not taken for the switch.
bool NamesIdle(std::string_view arg) {
  return arg == kSwitch ||
         (arg.size() > kSwitch.size() && arg.starts_with(kSwitch) && arg[kSwitch.size()] == '=');
}

std::string BadWait(std::string_view text) {
  return "--idle takes a wait of 1s to 9h such as 90s, 10m or 1h, or a number of minutes, "
         "not " +
         Quoted(std::string(text));
}

// Another switch ("/s", "-root", "--help") is not a wait that went wrong.
bool LooksLikeWait(std::string_view arg) {
  if (arg.empty() || arg.front() == '/') return false;
  if (arg.front() != '-') return true;
  return arg.size() > 1 && arg[1] >= '0' && arg[1] <= '9';
}

}  // namespace

// The last letter picks the unit and is cut off; the rest must be digits only. "2h" gives 2 * 3600
// = 7200 seconds, "90" gives 90 * 60 = 5400, and a lone "m" leaves no digits and is refused.
std::optional<std::chrono::seconds> ParseIdleWait(std::string_view text) {
  std::int64_t unit = 60;
  if (!text.empty()) {
    switch (text.back()) {
      case 's':
        unit = 1;
        text.remove_suffix(1);
        break;
      case 'm':
        text.remove_suffix(1);
        break;
      case 'h':
        unit = 3600;
        text.remove_suffix(1);
        break;
      default:
        break;
    }
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Beyond the longest wait already: stop before the number can overflow.
    if (value > kLongestIdleWait.count()) return std::nullopt;
  }
  // The loop caps value at 32400, so the product is at most 32400 * 3600 and fits easily. The
  // range is checked again because the unit can carry it past the limit: "10h" passes the loop as
  // 10 but makes 36000.
  const std::int64_t seconds = value * unit;
  if (seconds < 1 || seconds > kLongestIdleWait.count()) return std::nullopt;
  return std::chrono::seconds(seconds);
}

std::string_view IdleUsageText() {
  return "\n"
         "Starting on idle:\n"
         "  --idle [TIME]     watch the session and start the saver once it has been\n"
         "                    idle for TIME: 90s, 10m, 1h or minutes (10m when left out)\n";
}

IdleCommand ParseIdleCommand(const std::vector<std::string>& args) {
  IdleCommand command;
  std::size_t at = args.size();
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (NamesIdle(args[i])) {
      at = i;
      break;
    }
  }
  if (at == args.size()) return command;
  command.requested = true;

  std::optional<std::string_view> wait;
  std::size_t waitAt = args.size();
  // "--idle=" yields an empty wait, which is refused below instead of falling back to the default.
  if (args[at].size() > kSwitch.size()) {
    wait = std::string_view(args[at]).substr(kSwitch.size() + 1);
  } else if (at + 1 < args.size() && LooksLikeWait(args[at + 1])) {
    // Even a malformed one ("-5", "10x") is read as the wait, and refused as one.
    waitAt = at + 1;
    wait = args[waitAt];
  }
  // With no separate wait, waitAt is still args.size() and matches no index. A second "--idle"
  // counts as a leftover too.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i != at && i != waitAt) {
      command.error = "--idle runs on its own, not with " + Quoted(args[i]);
      return command;
    }
  }
  if (wait) {
    const std::optional<std::chrono::seconds> parsed = ParseIdleWait(*wait);
    if (!parsed) {
      command.error = BadWait(*wait);
      return command;
    }
    command.wait = *parsed;
  }
  return command;
}

}  // namespace orvi
