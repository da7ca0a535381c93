// SPDX-License-Identifier: MIT
// The options of the program run as one of XScreenSaver's hacks: where it draws,
// and the settings it takes for one run instead of the saved ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/settings.h"

namespace orvi {

struct HackOptions {
  bool root = false;
  std::optional<std::uint32_t> windowId;
  // The frame-rate overlay in a corner (-fps).
  bool fps = false;
  // The X display to use (-display), else $DISPLAY.
  std::optional<std::string> display;
  // Settings for this run only, as valid store texts.
  std::vector<std::pair<SettingKey, std::string>> overrides;
};

// True when some argument is written as one of the hack's options.
bool LooksLikeHack(const std::vector<std::string>& args);

struct HackParse {
  HackOptions options;
  std::string error;  // one line; empty when the options were read
};
HackParse ParseHackOptions(const std::vector<std::string>& args);

// A window id in the X11 way: hexadecimal after 0x, else decimal; 32 bits.
std::optional<std::uint32_t> ParseWindowId(std::string_view text);

// Where a hack draws.
struct HackTarget {
  enum class Kind { OwnWindow, Window, Root };
  Kind kind = Kind::OwnWindow;
  std::uint32_t window = 0;
};

// -window-id wins over -root and the variable, since the settings program's
// preview passes all of them; -root takes the variable's window, else the root.
// An error text when the variable cannot be read.
struct HackTargetResult {
  HackTarget target;
  std::string error;
};
HackTargetResult ResolveHackTarget(const HackOptions& options, const char* xscreensaverWindow);

// 3 in a window narrower than a preview's 640 pixels, else 1.
std::int16_t HackDivisor(int windowWidth);

// The settings' options, one line each with its help, for the usage text.
std::string HackOptionsUsage();

}  // namespace orvi
