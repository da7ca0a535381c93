// SPDX-License-Identifier: MIT
#include "rules/command_line.h"

#include "cli/arguments.h"
#include "rules/option_word.h"
#include "settings/names.h"

namespace orvi {

namespace {

// The program's options that may stand beside a switch, other than --help,
// --version and the hack's, by their names after the dashes; each also takes one
// dash, and a value after "=" or as the next argument when it takes one.
struct LongOption {
  std::string_view name;
  bool takesValue;
};
// An option missing from this table is reported as unknown by UnknownOptionError, so a new option
// that may stand beside a switch needs a row here.
constexpr LongOption kLongOptions[] = {
    {"wayland", false},
    {"no-layer-shell", false},
    {"output", true},
};

// The result points into the constant table, so it stays valid for the whole run; null means no
// row matches.
const LongOption* LongOptionNamed(std::string_view arg) {
  const OptionWord word = SplitOption(arg);
  for (const LongOption& o : kLongOptions) {
    // A value given to an option that takes none is no match: "--wayland=1" counts as unknown,
    // while "--output" matches with or without "=".
    if (o.name == word.name && (!word.value || o.takesValue)) return &o;
  }
  return nullptr;
}

}  // namespace

// The bounds between arguments are lost on purpose of the format: "/p" and "1234" become "/p
// 1234", which SwitchOf and HandleOf then read by character position.
std::string JoinArguments(const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += ' ';
    out += args[i];
  }
  return out;
}

Switch SwitchOf(std::string_view arguments) {
  if (arguments.empty()) arguments = "/c";
  // The size test comes first, so that a lone "/" is never read past its end. Only the second
  // character decides below: "/screen" is Run just as "/s" is.
  if (arguments.size() < 2 || arguments[0] != '/') return Switch::None;
  const std::string letter = FoldName(arguments.substr(1, 1));
  if (letter == "c") return Switch::Configure;
  if (letter == "s") return Switch::Run;
  if (letter == "p") return Switch::Preview;
  if (letter == "a") return Switch::Password;
  return Switch::None;
}

std::optional<std::uint32_t> HandleOf(std::string_view arguments) {
  // Some versions of Windows pass the handle with no separator ("/p1234"): the
  // third character then belongs to the number.
  if (arguments.size() > 2 && arguments[2] >= '0' && arguments[2] <= '9') {
    // For "/p1234" the number starts at index 2; for "/p 1234" that index holds the blank, and the
    // last line reads from index 3.
    return ParseDigits<std::uint32_t>(TrimBlanks(arguments.substr(2)));
  }
  // "/p" and "/p " end here without a handle. The test also keeps substr(3) in range, since it
  // throws on a text of two characters.
  if (arguments.size() <= 3) return std::nullopt;
  return ParseDigits<std::uint32_t>(TrimBlanks(arguments.substr(3)));
}

StartCommand ParseCommandLine(const std::vector<std::string>& args) {
  StartCommand c;
  // Help wins wherever it stands, as with every hack.
  for (const std::string& a : args) {
    if (a == "--help" || a == "-help" || a == "-h") {
      c.kind = StartCommand::Kind::Help;
      return c;
    }
  }
  // Unlike help, this counts only as the first argument.
  if (!args.empty() && args[0] == "--version") {
    c.kind = StartCommand::Kind::Version;
    return c;
  }
  if (LooksLikeHack(args)) {
    HackParse parse = ParseHackOptions(args);
    // The error is tested before it is moved out below; the options are handed over even when
    // there is one.
    c.kind = parse.error.empty() ? StartCommand::Kind::Hack : StartCommand::Kind::Error;
    c.hack = std::move(parse.options);
    c.error = std::move(parse.error);
    return c;
  }
  const std::string text = JoinArguments(args);
  c.kind = StartCommand::Kind::Switch;
  // A text that is no known switch, such as "/x", still leaves with kind Switch and mode None, not
  // as an Error, so the caller has to look at the mode too.
  c.mode = SwitchOf(text);
  if (c.mode == Switch::Preview || c.mode == Switch::Password) {
    const auto handle = HandleOf(text);
    // This asks whether a number was read, not whether it is nonzero.
    if (!handle) {
      c.kind = StartCommand::Kind::Error;
      const std::string rest = text.size() > 3 ? text.substr(3) : std::string();
      c.error = std::string(c.mode == Switch::Preview ? "/p" : "/a") +
                " needs a window handle as a decimal number of at most 32 bits, " +
                (rest.empty() ? std::string("and none was given") : "not " + Quoted(rest));
      return c;
    }
    c.handle = *handle;
  }
  return c;
}

std::string UnknownOptionError(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.empty() || a[0] != '-') continue;
    const LongOption* option = LongOptionNamed(a);
    if (!option) return "unknown option " + Quoted(a) + " (see orvi --help)";
    // In "--output NAME" the next argument is the value and is passed over unchecked, even if it
    // begins with a dash; "--output=NAME" carries its own, so nothing is skipped.
    if (option->takesValue && a.find('=') == std::string::npos) ++i;
  }
  return {};
}

// The text from HackOptionsUsage is set between whole lines, so it has to end with its own line
// break.
std::string UsageText() {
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
         "Options, settings for this run; one left off is its default:\n" +
         HackOptionsUsage() +
         "  -fps, -no-fps         figures a minute and the drawing time in a corner\n"
         "  -window               a window of its own (also with none of -root, -window-id)\n"
         "  -display DISPLAY      the X display to use\n"
         "  -install, -noinstall, -visual VISUAL, -mono, -pair\n"
         "                        taken, as every hack takes them, and change nothing\n";
}

}  // namespace orvi
