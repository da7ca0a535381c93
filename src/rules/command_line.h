// SPDX-License-Identifier: MIT
// Reading the command line: the switch the system starts a screen saver with and
// its window handle, the hack's options, help and version. Kept free of windows
// so that every rule can be tried without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/hack_options.h"

namespace orvi {

enum class Switch { Configure, Run, Preview, Password, None };

// The arguments as one text, as the system hands a command line over.
std::string JoinArguments(const std::vector<std::string>& args);

// The first two characters, case ignored; empty arguments count as "/c".
Switch SwitchOf(std::string_view arguments);

// The window handle after the first three characters (from the third when that is
// a digit, as in "/p1234"), as a decimal 32-bit number;
// nothing when it cannot be read (empty, not decimal, too large).
std::optional<std::uint32_t> HandleOf(std::string_view arguments);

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

std::string UsageText();

// On a system where options begin with a dash: the one line for the first
// argument written as an option ("-x", "--x", "--x=1") that is none of the
// program's; empty when every such argument is one. The hack's options are read
// by ParseCommandLine, --help and --version before this.
std::string UnknownOptionError(const std::vector<std::string>& args);

}  // namespace orvi
