// SPDX-License-Identifier: MIT
#include "rules/hack_options.h"

#include <cmath>

#include "cli/arguments.h"

namespace orvi {

namespace {

struct Usage {
  std::string message;
};

long Ranged(std::string_view option, std::string_view text, long lo, long hi) {
  const auto v = ParseSignedWhole(text);
  if (!v || *v < lo || *v > hi) {
    throw Usage{"--" + std::string(option) + " takes a whole number from " + std::to_string(lo) +
                " to " + std::to_string(hi) + ", not \"" + std::string(text) + "\""};
  }
  return static_cast<long>(*v);
}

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

OptionWord SplitOption(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return {};
  arg.remove_prefix(arg[1] == '-' ? 2 : 1);
  const auto eq = arg.find('=');
  if (eq == std::string_view::npos) return {arg, std::nullopt};
  return {arg.substr(0, eq), arg.substr(eq + 1)};
}

void SetOverride(HackOptions& o, SettingKey key, std::string text) {
  for (auto& [k, t] : o.overrides) {
    if (k == key) {
      t = std::move(text);
      return;
    }
  }
  o.overrides.emplace_back(key, std::move(text));
}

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
      if (n > 0 && n < 10) {
        throw Usage{"--clear takes 0 (never) or a number of figures from 10 to 320, not \"" +
                    std::string(value) + "\""};
      }
      // The store keeps whole tens; a slider may give any number between them.
      const long tens = static_cast<long>(std::nearbyint(static_cast<double>(n) / 10.0)) * 10;
      SetOverride(o, SettingKey::ClearFreq, std::to_string(tens));
    } else if (name == "connected" || name == "no-connected") {
      SetOverride(o, SettingKey::Connected, name == "connected" ? "1" : "0");
    } else {
      SetOverride(o, SettingKey::Background, name == "black" ? "1" : "0");
    }
  }
  return o;
}

}  // namespace

bool LooksLikeHack(const std::vector<std::string>& args) {
  for (const auto& a : args) {
    if (IsHackOptionName(SplitOption(a).name)) return true;
  }
  return false;
}

HackParse ParseHackOptions(const std::vector<std::string>& args) {
  HackParse parse;
  try {
    parse.options = ParseHack(args);
  } catch (const Usage& u) {
    parse.error = u.message;
  }
  return parse;
}

std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
  text = TrimBlanks(text);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseDigits<std::uint32_t>(text.substr(2), 16);
  }
  return ParseDigits<std::uint32_t>(text);
}

HackTargetResult ResolveHackTarget(const HackOptions& options, const char* xscreensaverWindow) {
  HackTargetResult r;
  if (options.windowId) {
    r.target = {HackTarget::Kind::Window, *options.windowId};
  } else if (options.root) {
    if (xscreensaverWindow && *xscreensaverWindow) {
      const auto id = ParseWindowId(xscreensaverWindow);
      if (!id || *id == 0) {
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

}  // namespace orvi
