// SPDX-License-Identifier: MIT
#include "host/startup.h"

#include <charconv>
#include <cmath>

namespace orvi {

namespace {

// Strips spaces and tabs only, so a newline stays and makes a later number fail. The result is a
// view into the same text and lives no longer than it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Plain ASCII arithmetic, so the locale has no say in which switch a letter selects.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Reads the whole text as a number or gives nothing: a sign, a blank, a 0x prefix or trailing text
// is refused by the loop before the conversion. Callers strip what they allow first.
template <typename T>
std::optional<T> Digits(std::string_view text, int base) {
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    const bool digit = (c >= '0' && c <= '9') ||
                       (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    if (!digit) return std::nullopt;
  }
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The characters are known to be digits here, so what can still fail is the size: 4294967295
  // fits 32 bits, 4294967296 gives nothing.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Thrown by the option parsing below and caught in ParseCommandLine, which turns it into a
// StartCommand of kind Error; it must not leave this file.
struct Usage {
  std::string message;
};

// Takes one sign off and leaves the rest to Digits, so "+5" gives 5 and "-5" gives -5, while "--5"
// and a lone "-" give nothing.
std::optional<long> Integer(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  auto v = Digits<std::uint32_t>(text, 10);
  if (!v) return std::nullopt;
  return negative ? -static_cast<long>(*v) : static_cast<long>(*v);
}

// Both bounds are allowed. A negative number is read as one and then refused by the range, with
// the same message as text that is no number.
long Ranged(std::string_view option, std::string_view text, long lo, long hi) {
  const auto v = Integer(text);
  if (!v || *v < lo || *v > hi) {
    throw Usage{"--" + std::string(option) + " takes a whole number from " + std::to_string(lo) +
                " to " + std::to_string(hi) + ", not \"" + std::string(text) + "\""};
  }
  return *v;
}

// The match is exact and case counts. A name added here also needs its own branch in ParseHack,
// since the last else there takes whatever is left for black or no-black.
bool IsHackOptionName(std::string_view name) {
  for (std::string_view known : {"root", "window-id", "speed", "style", "clear", "connected",
                                 "no-connected", "black", "no-black"}) {
    if (name == known) return true;
  }
  return false;
}

// "-speed", "--speed" and "--speed=5" name the same option; the name is empty
// when the argument is not written as an option at all.
struct OptionWord {
  std::string_view name;
  std::optional<std::string_view> value;
};

// The views point into the argument, which must outlive them. "--speed=" has an empty value, which
// is not the same as none: ParseHack then does not look to the next argument for it.
OptionWord SplitOption(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return {};
  arg.remove_prefix(arg[1] == '-' ? 2 : 1);
  const auto eq = arg.find('=');
  if (eq == std::string_view::npos) return {arg, std::nullopt};
  return {arg.substr(0, eq), arg.substr(eq + 1)};
}

// Keeps one entry per key, so the last option given wins: "--black --no-black" leaves a single
// Background entry, "0".
void SetOverride(HackOptions& o, SettingKey key, std::string text) {
  for (auto& [k, t] : o.overrides) {
    if (k == key) {
      t = std::move(text);
      return;
    }
  }
  o.overrides.emplace_back(key, std::move(text));
}

// Strict once chosen: every argument must be a known option or the value of one, and the first
// that is not ends the parsing with a Usage.
HackOptions ParseHack(const std::vector<std::string>& args) {
  HackOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const OptionWord word = SplitOption(args[i]);
    const std::string_view name = word.name;
    if (name.empty() || !IsHackOptionName(name)) {
      throw Usage{"unknown option \"" + args[i] + "\" (see --help)"};
    }
    const bool takesValue =
        name == "window-id" || name == "speed" || name == "style" || name == "clear";
    std::string_view value;
    if (takesValue) {
      if (word.value) {
        value = *word.value;
      } else if (i + 1 < args.size()) {
        // Moves the loop past the value. The next argument is taken whatever it looks like: in
        // "--speed --root" the value is "--root", which Ranged then refuses.
        value = args[++i];
      } else {
        throw Usage{"--" + std::string(name) + " needs a value"};
      }
    } else if (word.value) {
      throw Usage{"--" + std::string(name) + " takes no value"};
    }

    if (name == "root") {
      o.root = true;
    } else if (name == "window-id") {
      o.windowId = ParseWindowId(value);
      if (!o.windowId || *o.windowId == 0) {
        throw Usage{"--window-id takes a window id (hexadecimal after 0x, or decimal), not \"" +
                    std::string(value) + "\""};
      }
    } else if (name == "speed") {
      SetOverride(o, SettingKey::Speed, std::to_string(Ranged(name, value, 1, 9)));
    } else if (name == "style") {
      SetOverride(o, SettingKey::Style, std::to_string(Ranged(name, value, 1, 5)));
    } else if (name == "clear") {
      const long n = Ranged(name, value, 0, 320);
      // Refused before the rounding below, which would turn 1 to 5 into 0 and so into never
      // clearing.
      if (n > 0 && n < 10) {
        throw Usage{"--clear takes 0 (never) or a number of figures from 10 to 320, not \"" +
                    std::string(value) + "\""};
      }
      // The store keeps whole tens; a slider may give any number between them.
      const long tens = static_cast<long>(std::nearbyint(static_cast<double>(n) / 10.0)) * 10;
      // In the default rounding mode a half goes to the even ten: 25 becomes 20, 35 becomes 40.
      // From 10 to 320 the result stays in that range.
      SetOverride(o, SettingKey::ClearFreq, std::to_string(tens));
    } else if (name == "connected" || name == "no-connected") {
      SetOverride(o, SettingKey::Connected, name == "connected" ? "1" : "0");
    } else {
      SetOverride(o, SettingKey::Background, name == "black" ? "1" : "0");
    }
  }
  return o;
}

// One known option anywhere is enough, so "/s -root" is read as a hack's command line and then
// fails in ParseHack on "/s".
bool LooksLikeHack(const std::vector<std::string>& args) {
  for (const auto& a : args) {
    if (IsHackOptionName(SplitOption(a).name)) return true;
  }
  return false;
}

}  // namespace

std::string JoinArguments(const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += ' ';
    out += args[i];
  }
  return out;
}

// Only the second character chooses, so "/s" and "/Saver" both mean Run. Text that does not begin
// with a slash, even by a leading blank, is None.
Switch SwitchOf(std::string_view arguments) {
  if (arguments.empty()) arguments = "/c";
  if (arguments.size() < 2 || arguments[0] != '/') return Switch::None;
  switch (Upper(arguments[1])) {
    case 'C':
      return Switch::Configure;
    case 'S':
      return Switch::Run;
    case 'P':
      return Switch::Preview;
    case 'A':
      return Switch::Password;
    default:
      return Switch::None;
  }
}

// The third character is skipped unread as the separator: "/p 77" and "/p:77" both give 77. The
// length test also keeps substr within the text.
std::optional<std::uint32_t> HandleOf(std::string_view arguments) {
  if (arguments.size() <= 3) return std::nullopt;
  return Digits<std::uint32_t>(Trim(arguments.substr(3)), 10);
}

std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
  text = Trim(text);
  // A bare "0x" is too short for this branch and fails as decimal at the x; "0x1F" gives 31.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return Digits<std::uint32_t>(text.substr(2), 16);
  }
  return Digits<std::uint32_t>(text, 10);
}

// With neither option the target stays OwnWindow and the variable is not looked at.
HackTargetResult ResolveHackTarget(const HackOptions& options, const char* xscreensaverWindow) {
  HackTargetResult r;
  if (options.windowId) {
    r.target = {HackTarget::Kind::Window, *options.windowId};
  } else if (options.root) {
    // A variable that is set but empty counts as unset and leads to the root window.
    if (xscreensaverWindow && *xscreensaverWindow) {
      const auto id = ParseWindowId(xscreensaverWindow);
      if (!id || *id == 0) {
        // The target is still OwnWindow here, so a caller must look at the error before using it.
        r.error = std::string("XSCREENSAVER_WINDOW does not name a window: \"") +
                  xscreensaverWindow + "\"";
      } else {
        r.target = {HackTarget::Kind::Window, *id};
      }
    } else {
      r.target = {HackTarget::Kind::Root, 0};
    }
  }
  return r;
}

std::int16_t HackDivisor(int windowWidth) { return windowWidth < 640 ? 3 : 1; }

// The order matters: help and version count only as the first argument, then hack options are
// looked for, and only what remains is read as a slash switch.
StartCommand ParseCommandLine(const std::vector<std::string>& args) {
  StartCommand c;
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    c.kind = StartCommand::Kind::Help;
    return c;
  }
  if (!args.empty() && args[0] == "--version") {
    c.kind = StartCommand::Kind::Version;
    return c;
  }
  if (LooksLikeHack(args)) {
    try {
      // If this throws, hack keeps its defaults, so no half-read options go along with an Error.
      c.hack = ParseHack(args);
      c.kind = StartCommand::Kind::Hack;
    } catch (const Usage& u) {
      c.kind = StartCommand::Kind::Error;
      c.error = u.message;
    }
    return c;
  }
  // Joined first because the shell may split "/p 77" into two arguments, while HandleOf expects
  // one text.
  const std::string text = JoinArguments(args);
  c.kind = StartCommand::Kind::Switch;
  c.mode = SwitchOf(text);
  if (c.mode == Switch::Preview || c.mode == Switch::Password) {
    const auto handle = HandleOf(text);
    if (!handle) {
      c.kind = StartCommand::Kind::Error;
      // The length test is needed because substr throws when it starts past the end, as it would
      // for "/p".
      const std::string rest = text.size() > 3 ? text.substr(3) : std::string();
      c.error = std::string(c.mode == Switch::Preview ? "/p" : "/a") +
                " needs a window handle as a decimal number of at most 32 bits, " +
                (rest.empty() ? std::string("and none was given") : "not \"" + rest + "\"");
      return c;
    }
    c.handle = *handle;
  }
  // An unknown switch arrives here as kind Switch with mode None, not as an Error; Dispatch then
  // ends with status 0.
  return c;
}

// The ranges in this text are written out again in ParseHack; change both together.
std::string_view UsageText() {
  return "usage: orvi [/c | /s | /p HANDLE | /a HANDLE]\n"
         "       orvi -root | -window-id ID [options]\n"
         "       orvi --help | --version\n"
         "\n"
         "  /c, no arguments  the settings dialog\n"
         "  /s                the screen saver, full screen until a key, a click or the mouse\n"
         "  /p HANDLE         a preview inside the X11 window HANDLE (decimal)\n"
         "  /a HANDLE         the screen-saver password (kept by the system's screen locker)\n"
         "\n"
         "As an XScreenSaver hack:\n"
         "  -root             draw into $XSCREENSAVER_WINDOW, or the root window\n"
         "  -window-id ID     draw into window ID (0x... or decimal)\n"
         "  --speed 1..9  --style 1..5  --clear 0|10..320\n"
         "  --connected | --no-connected  --black | --no-black\n"
         "                    settings for this run, instead of the saved ones\n";
}

int Dispatch(Switch mode, std::uint32_t handle, StartupServices& services) {
  switch (mode) {
    case Switch::Configure:
      // A dialog that is already open comes forward instead of a second one opening, and the start
      // counts as a success.
      if (services.BringToFront(kDialogSearchTitle)) return 0;
      return services.RunConfigure();
    case Switch::Preview:
      return services.RunPreview(handle);
    case Switch::Password:
      return services.RunPasswordChange(handle);
    case Switch::Run:
      // No saver starts while the dialog is open; a second saver never starts.
      if (services.BringToFront(kDialogSearchTitle)) return 0;
      // Only asks: a running saver is not told to come forward.
      if (services.IsRunning(kSaverTitle)) return 0;
      return services.RunSaver();
    case Switch::None:
      return 0;
  }
  // Reached only by a value outside the enumeration. The switch has no default, so compilers can
  // warn when a new mode is not handled.
  return 0;
}

}  // namespace orvi
