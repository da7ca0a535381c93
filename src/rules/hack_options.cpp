// SPDX-License-Identifier: MIT
#include "rules/hack_options.h"

#include <algorithm>
#include <cmath>

#include "cli/arguments.h"
#include "engine/engine.h"
#include "rules/option_word.h"

namespace orvi {

namespace {

// Thrown by the parsing steps below and caught only in ParseHackOptions. It has no standard
// exception base, so a helper that throws it must be called from within ParseHack.
struct Usage {
  std::string message;
};

long Ranged(std::string_view option, std::string_view text, long lo, long hi) {
  const auto v = ParseSignedWhole(text);
  // Both limits are allowed values. They are tested before the cast, so the number returned is
  // known to fit a long.
  if (!v || *v < lo || *v > hi) {
    throw Usage{"--" + std::string(option) + " takes a whole number from " + std::to_string(lo) +
                " to " + std::to_string(hi) + ", not " + Quoted(text)};
  }
  return static_cast<long>(*v);
}

// The setting an option word names: "--speed", or "--black" and "--no-black".
struct SettingOption {
  // Null when the name belongs to no setting; callers test this before they use the rest.
  const SettingFacts* facts = nullptr;
  bool negated = false;
};

SettingOption SettingOptionNamed(std::string_view name) {
  const bool negated = name.substr(0, 3) == "no-";
  for (const SettingFacts& f : kSettingTable) {
    const HackOptionFacts& o = f.option;
    if (name == o.name) return {&f, false};
    // Only flags have a negative form. A "no-" before a number option matches nothing here and
    // ends as an unknown option.
    if (negated && o.form == HackOptionFacts::Form::Flag && name.substr(3) == o.name) {
      return {&f, true};
    }
  }
  return {};
}

// The options every XScreenSaver hack takes. -install, -visual, -mono and -pair
// choose colour maps and visuals of old displays; a true-colour picture needs
// none of them, so they are taken and change nothing.
struct CommonFlag {
  std::string_view name;
  // True also for an option that has no effect, such as visual: its value must be consumed, or
  // ParseHack would read it as the next option.
  bool takesValue;
};
constexpr CommonFlag kCommonFlags[] = {{"fps", false},       {"no-fps", false}, {"window", false},
                                       {"display", true},    {"visual", true},  {"install", false},
                                       {"noinstall", false}, {"mono", false},   {"pair", false}};

const CommonFlag* CommonFlagNamed(std::string_view name) {
  for (const CommonFlag& f : kCommonFlags) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// ParseHack refuses a name that fails this test before it reaches its branches, and its last two
// branches use the setting's facts without a null test on the strength of it. A new option has to
// be known here as well as handled there.
bool IsHackOptionName(std::string_view name) {
  return name == "root" || name == "window-id" || SettingOptionNamed(name).facts ||
         CommonFlagNamed(name);
}

void TakeCommonFlag(HackOptions& o, std::string_view name, std::string_view value) {
  if (name == "fps" || name == "no-fps") {
    // The last word wins: fps followed by no-fps leaves the overlay off. The window and root
    // options override each other in the same way.
    o.fps = name == "fps";
  } else if (name == "window") {
    o.root = false;  // its own window, unless -window-id names one
  } else if (name == "display") {
    if (value.empty()) throw Usage{"-display needs the name of an X display"};
    o.display = std::string(value);
  }
}

// Keeps at most one entry per key, so a repeated option replaces the earlier text: --black and
// then --no-black leaves a single "0".
void SetOverride(HackOptions& o, SettingKey key, std::string text) {
  for (auto& [k, t] : o.overrides) {
    if (k == key) {
      t = std::move(text);
      return;
    }
  }
  o.overrides.emplace_back(key, std::move(text));
}

// The store text of a setting given as a number on the command line.
std::string NumberOption(const SettingFacts& f, std::string_view value) {
  const HackOptionFacts& o = f.option;
  const long n = Ranged(o.name, value, o.zeroMeansNever ? 0 : o.lowest, o.highest);
  // Where 0 means never, Ranged was given 0 as its lower limit, so the gap up to the lowest value
  // is refused here. With a lowest value of 10, 0 passes and 5 does not.
  if (n > 0 && n < o.lowest) {
    throw Usage{"--" + std::string(o.name) + " takes 0 (never) or a whole number from " +
                std::to_string(o.lowest) + " to " + std::to_string(o.highest) + ", not " +
                Quoted(value)};
  }
  // The store keeps whole multiples (tens for the clear count); a slider may give
  // any number between them.
  const double multiple = f.stored.multiple;
  // With a multiple of 10, 47 becomes 50, and 45 becomes 40 because halves go to the even
  // multiple. The option's limits should be multiples themselves, or the rounding could leave the
  // range.
  const long kept = static_cast<long>(std::nearbyint(static_cast<double>(n) / multiple) * multiple);
  return std::to_string(kept);
}

// Reads the words from left to right and throws at the first bad one, so a caller gets either all
// the options or none.
HackOptions ParseHack(const std::vector<std::string>& args) {
  HackOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const OptionWord word = SplitOption(args[i]);
    const std::string_view name = word.name;
    if (name.empty() || !IsHackOptionName(name)) {
      throw Usage{"unknown option " + Quoted(args[i]) + " (see --help)"};
    }
    const CommonFlag* common = CommonFlagNamed(name);
    const SettingOption setting = SettingOptionNamed(name);
    const bool takesValue =
        common ? common->takesValue
               : name == "window-id" ||
                     (setting.facts && setting.facts->option.form == HackOptionFacts::Form::Number);
    std::string_view value;
    if (takesValue) {
      if (word.value) {
        value = *word.value;
      } else if (i + 1 < args.size()) {
        // The next argument is taken as the value whatever it looks like, and the index moves past
        // it. A number option followed by another option therefore fails in Ranged with that word
        // quoted.
        value = args[++i];
      } else {
        throw Usage{"--" + std::string(name) + " needs a value"};
      }
    } else if (word.value) {
      throw Usage{"--" + std::string(name) + " takes no value"};
    }

    if (common) {
      TakeCommonFlag(o, name, value);
    } else if (name == "root") {
      o.root = true;
    } else if (name == "window-id") {
      o.windowId = ParseWindowId(value);
      // Zero is a number that parses but names no window, so it is refused like a text that does
      // not parse.
      if (!o.windowId || *o.windowId == 0) {
        throw Usage{"--window-id takes a window id (hexadecimal after 0x, or decimal), not " +
                    Quoted(value)};
      }
    } else if (takesValue) {
      SetOverride(o, setting.facts->key, NumberOption(*setting.facts, value));
    } else {
      SetOverride(o, setting.facts->key, setting.negated ? "0" : "1");
    }
  }
  return o;
}

}  // namespace

// One known option name anywhere is enough. Unknown words are passed over here and are reported
// only by ParseHackOptions; an empty list gives false.
bool LooksLikeHack(const std::vector<std::string>& args) {
  for (const auto& a : args) {
    if (IsHackOptionName(SplitOption(a).name)) return true;
  }
  return false;
}

HackParse ParseHackOptions(const std::vector<std::string>& args) {
  HackParse parse;
  try {
    // When ParseHack throws, this assignment does not happen, so the options keep their defaults
    // beside the error text.
    parse.options = ParseHack(args);
  } catch (const Usage& u) {
    parse.error = u.message;
  }
  return parse;
}

std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
  text = TrimBlanks(text);
  // Needs at least one character after the prefix, so a bare "0x" goes to the decimal reading.
  // "0x1A" gives 26, while "10" without the prefix is ten.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseDigits<std::uint32_t>(text.substr(2), 16);
  }
  return ParseDigits<std::uint32_t>(text);
}

// A window id given as an option goes first; the environment's window counts only when root is
// chosen. With neither, the target stays at its default.
HackTargetResult ResolveHackTarget(const HackOptions& options, const char* xscreensaverWindow) {
  HackTargetResult r;
  if (options.windowId) {
    r.target = {HackTarget::Kind::Window, *options.windowId};
  } else if (options.root) {
    if (xscreensaverWindow && *xscreensaverWindow) {
      const auto id = ParseWindowId(xscreensaverWindow);
      if (!id || *id == 0) {
        // A value that is set but unusable is an error and does not fall back to the root window;
        // only a null or empty one does.
        r.error = "XSCREENSAVER_WINDOW does not name a window: " + Quoted(xscreensaverWindow);
      } else {
        r.target = {HackTarget::Kind::Window, *id};
      }
    } else {
      r.target = {HackTarget::Kind::Root, 0};
    }
  }
  return r;
}

std::int16_t HackDivisor(int windowWidth) {
  // A width of 639 still takes the preview divisor; 640 is the first to take the full-screen one.
  return windowWidth < 640 ? kPreviewDivisor : kFullScreenDivisor;
}

std::string HackOptionsUsage() {
  std::string out;
  for (const SettingFacts& f : kSettingTable) {
    const HackOptionFacts& o = f.option;
    std::string syntax = "  --" + std::string(o.name);
    if (o.form == HackOptionFacts::Form::Flag) {
      syntax += ", --no-" + std::string(o.name);
    } else {
      syntax += std::string(" ") + (o.zeroMeansNever ? "0|" : "") + std::to_string(o.lowest) +
                ".." + std::to_string(o.highest);
    }
    // Pads the syntax to the help column at 24 and leaves at least two blanks: 10 characters grow
    // to 24, while 30 grow to 32 and push their help text to the right.
    syntax.resize(std::max<std::size_t>(syntax.size() + 2, 24), ' ');
    out += syntax + std::string(o.help) + "\n";
    if (f.key == SettingKey::Style) {
      std::string names;
      for (std::size_t i = 0; i < kStyleNames.size(); ++i) {
        // Numbered from 1, as the Style option counts, while the table counts from 0.
        names += (i ? ", " : "") + std::to_string(i + 1) + " " + std::string(kStyleNames[i]);
      }
      out += std::string(24, ' ') + names + "\n";
    }
  }
  return out;
}

}  // namespace orvi
