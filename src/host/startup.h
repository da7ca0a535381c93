// SPDX-License-Identifier: MIT
// Reading the command line and deciding what a start does, kept free of windows so
// that every rule can be tried without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/settings.h"

namespace orvi {

inline constexpr std::string_view kVersionText = "orvi 2.00";
inline constexpr std::string_view kDialogSearchTitle = "orvi Configure";
inline constexpr std::string_view kSaverTitle = "orvi Screen Saver";

enum class Switch { Configure, Run, Preview, Password, None };

// The arguments as one text, as the system hands a command line over.
std::string JoinArguments(const std::vector<std::string>& args);

// The first two characters, case ignored; empty arguments count as "/c".
Switch SwitchOf(std::string_view arguments);

// The window handle after the first three characters, as a decimal 32-bit number;
// nothing when it cannot be read (empty, not decimal, too large).
std::optional<std::uint32_t> HandleOf(std::string_view arguments);

// A window id in the X11 way: hexadecimal after 0x, else decimal; 32 bits.
std::optional<std::uint32_t> ParseWindowId(std::string_view text);

// Options in the way of XScreenSaver's hacks.
struct HackOptions {
  bool root = false;
  std::optional<std::uint32_t> windowId;
  // Settings for this run only, as valid store texts.
  std::vector<std::pair<SettingKey, std::string>> overrides;
};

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

struct StartCommand {
  enum class Kind { Help, Version, Switch, Hack, Error };
  Kind kind = Kind::Switch;
  Switch mode = Switch::None;
  std::uint32_t handle = 0;  // for Preview and Password
  HackOptions hack;
  std::string error;  // one line, for Error
};

// Everything that can be known from the arguments alone. A handle that cannot be
// read, or a bad hack option, is an Error.
StartCommand ParseCommandLine(const std::vector<std::string>& args);

std::string_view UsageText();

// What a start does once the command is known: the single-instance rules and the
// choice of mode, over the services that touch the system.
class StartupServices {
 public:
  virtual ~StartupServices() = default;
  virtual bool BringToFront(std::string_view title) = 0;
  virtual bool IsRunning(std::string_view title) = 0;
  virtual int RunConfigure() = 0;
  virtual int RunSaver() = 0;
  virtual int RunPreview(std::uint32_t window) = 0;
  virtual int RunPasswordChange(std::uint32_t window) = 0;
};

// The exit status.
int Dispatch(Switch mode, std::uint32_t handle, StartupServices& services);

}  // namespace orvi
