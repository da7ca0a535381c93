// SPDX-License-Identifier: MIT
// The command line and the start-up rules, without windows.
#include "rules/command_line.h"

#include "cli/quote.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace orvi {
namespace {

// Feeds lists of words, without the program's name, to the command line's functions and compares
// what they return. ParseCommandLine sorts a line into a switch, a hack, help, version or an
// error; ResolveHackTarget then picks the window for a hack, and UnknownOptionError names a
// mistyped option in a separate pass. The larger tables share one pattern: a case struct, a
// PrintTo for failure messages, an empty fixture and one test body run for each row. Nothing is
// kept between tests, and the environment variable is passed as an argument, so rows can be added
// in any order.
struct SwitchCase {
  std::vector<std::string> args;
  StartCommand::Kind kind;
  Switch mode;
  std::uint32_t handle;
};

// GoogleTest finds this by the argument's type, so it must stay in the type's namespace; without
// it a failing row would be shown as raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << '{';
  for (const auto& a : c.args) *os << ' ' << a;
  *os << " }";
}

// Empty, as it only ties the row type to the test.
class CommandLineTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(CommandLineTest, ReadsTheSwitchAndHandle) {
  const SwitchCase& c = GetParam();
  const StartCommand cmd = ParseCommandLine(c.args);
  EXPECT_EQ(cmd.kind, c.kind) << cmd.error;
  // The switch and the handle are compared for this kind alone. In rows of another kind those two
  // columns are fillers, such as Preview and 0 beside an error.
  if (c.kind == StartCommand::Kind::Switch) {
    EXPECT_EQ(cmd.mode, c.mode);
    EXPECT_EQ(cmd.handle, c.handle);
  }
  if (c.kind == StartCommand::Kind::Error) {
    EXPECT_FALSE(cmd.error.empty());
  }
}

using K = StartCommand::Kind;
// The letter may be in either case, and a handle may be the next word, follow a colon or follow
// the letter directly. No words at all mean Configure, while "-s", "s" and "/x" are still of kind
// Switch, with mode None. Handles are decimal and fit 32 bits: 4294967295 is read and 4294967296
// refused, as is "0x12", although --window-id takes hexadecimal. Zero is a readable handle, a
// missing one an error.
INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLineTest,
    ::testing::Values(SwitchCase{{}, K::Switch, Switch::Configure, 0},
                      SwitchCase{{"/c:1234"}, K::Switch, Switch::Configure, 0},
                      SwitchCase{{"/C"}, K::Switch, Switch::Configure, 0},
                      SwitchCase{{"/config"}, K::Switch, Switch::Configure, 0},
                      SwitchCase{{"/s"}, K::Switch, Switch::Run, 0},
                      SwitchCase{{"/S", "extra"}, K::Switch, Switch::Run, 0},
                      SwitchCase{{"-s"}, K::Switch, Switch::None, 0},
                      SwitchCase{{"s"}, K::Switch, Switch::None, 0},
                      SwitchCase{{"/x"}, K::Switch, Switch::None, 0},
                      SwitchCase{{"/"}, K::Switch, Switch::None, 0},
                      SwitchCase{{"/a", "1234"}, K::Switch, Switch::Password, 1234},
                      SwitchCase{{"/a:1234"}, K::Switch, Switch::Password, 1234},
                      SwitchCase{{"/p", "4294967295"}, K::Switch, Switch::Preview, 4294967295u},
                      SwitchCase{{"/P:77"}, K::Switch, Switch::Preview, 77},
                      SwitchCase{{"/p1234"}, K::Switch, Switch::Preview, 1234},
                      SwitchCase{{"/a7"}, K::Switch, Switch::Password, 7},
                      SwitchCase{{"/p", "0"}, K::Switch, Switch::Preview, 0},
                      // Handles that cannot be read.
                      SwitchCase{{"/p"}, K::Error, Switch::Preview, 0},
                      SwitchCase{{"/p:"}, K::Error, Switch::Preview, 0},
                      SwitchCase{{"/p", "12ab"}, K::Error, Switch::Preview, 0},
                      SwitchCase{{"/p", "0x12"}, K::Error, Switch::Preview, 0},
                      SwitchCase{{"/p", "-5"}, K::Error, Switch::Preview, 0},
                      SwitchCase{{"/p", "4294967296"}, K::Error, Switch::Preview, 0},
                      SwitchCase{{"/a"}, K::Error, Switch::Password, 0},
                      SwitchCase{{"/a", "one"}, K::Error, Switch::Password, 0},
                      SwitchCase{{"--help"}, K::Help, Switch::None, 0},
                      SwitchCase{{"--version"}, K::Version, Switch::None, 0},
                      SwitchCase{{"-root"}, K::Hack, Switch::None, 0},
                      SwitchCase{{"--window-id", "0x2a"}, K::Hack, Switch::None, 0}));

TEST(CommandLine, HandleErrorSaysWhatWasGiven) {
  const StartCommand cmd = ParseCommandLine({"/p", "12ab"});
  // The offending word must appear in the message, which has to stay on one line.
  EXPECT_NE(cmd.error.find("12ab"), std::string::npos) << cmd.error;
  EXPECT_EQ(cmd.error.find('\n'), std::string::npos);
}

// What the user typed is quoted in the one error line, no control character raw.
TEST(CommandLine, ErrorsQuoteTheArgumentWithControlsEscaped) {
  // Each row makes a different reader complain: the switch's handle, a number, an unknown option,
  // a window number, a count and a style. The window number is split into two literals because
  // "\x9b1" would be read as a single hexadecimal escape. The last row is U+009B in UTF-8, whose
  // second byte is again 0x9b.
  const std::vector<std::vector<std::string>> lines = {{"/p", "1\n\x1b[2J"},
                                                       {"--speed", "9\x1b]0;x\x07"},
                                                       {"-root", "--bogus\r\n"},
                                                       {"--window-id",
                                                        "0x\x9b"
                                                        "1"},
                                                       {"--clear", "5\t"},
                                                       {"--style", "\xc2\x9b"}};
  for (const auto& args : lines) {
    const StartCommand cmd = ParseCommandLine(args);
    // Stops the test at a line that was read without complaint. The message takes the second word,
    // so a new row needs at least two.
    ASSERT_EQ(cmd.kind, StartCommand::Kind::Error) << args[1];
    EXPECT_NE(cmd.error.find('"'), std::string::npos) << cmd.error;
    for (const char c : cmd.error) {
      // Where char is signed, a byte from 0x80 up would be negative and count as below 0x20; the
      // cast keeps the ranges apart.
      const auto u = static_cast<unsigned char>(c);
      EXPECT_FALSE(u < 0x20 || u == 0x7f || u == 0x9b) << cmd.error;
    }
  }
  HackOptions root;
  root.root = true;
  const HackTargetResult r = ResolveHackTarget(root, "w\nx");
  // The newline of the variable comes out as a backslash and an n, and the whole message is
  // compared so that its wording is fixed too.
  EXPECT_EQ(r.error, "XSCREENSAVER_WINDOW does not name a window: \"w\\nx\"");
}

// One line for the hack, whether it is accepted, and the settings it changes for this run.
struct HackCase {
  std::vector<std::string> args;
  bool ok;
  // Compared as a vector, so the order and the number of entries count as well as the values. It
  // stays empty in refused rows, where it is not looked at.
  std::vector<std::pair<SettingKey, std::string>> overrides;
};

// Adds the expected outcome to the words, so a failure shows which way the row should have gone.
void PrintTo(const HackCase& c, std::ostream* os) {
  *os << '{';
  for (const auto& a : c.args) *os << ' ' << a;
  *os << " }";
  *os << (c.ok ? " read" : " refused");
}

class HackOptionsTest : public ::testing::TestWithParam<HackCase> {};

TEST_P(HackOptionsTest, ReadsOptionsOrRefuses) {
  const HackCase& c = GetParam();
  const StartCommand cmd = ParseCommandLine(c.args);
  if (!c.ok) {
    EXPECT_EQ(cmd.kind, K::Error);
    EXPECT_FALSE(cmd.error.empty());
    return;
  }
  // The overrides mean something only for a hack, so another kind ends the test here with the
  // parser's message.
  ASSERT_EQ(cmd.kind, K::Hack) << cmd.error;
  EXPECT_EQ(cmd.hack.overrides, c.overrides);
}

// One dash or two are accepted, and a value may be the next word or follow an equals sign. An
// option given twice leaves one entry with the later value: "-speed 1 --speed=3" gives only 3. The
// rows on both sides of a limit fix the ranges: speed stops at 9, style at 5, and the count may be
// 0 or reach 320, but not 5 or 330. A flag takes no value, a switch such as "/s" cannot follow
// -root, and 0 is no window.
INSTANTIATE_TEST_SUITE_P(
    Hack, HackOptionsTest,
    ::testing::Values(
        HackCase{{"-root"}, true, {}},
        HackCase{{"--root", "--speed", "9", "--style", "5"},
                 true,
                 {{SettingKey::Speed, "9"}, {SettingKey::Style, "5"}}},
        HackCase{{"-root", "-speed", "1", "--speed=3"}, true, {{SettingKey::Speed, "3"}}},
        HackCase{{"-root", "--clear", "0"}, true, {{SettingKey::ClearFreq, "0"}}},
        HackCase{{"-root", "--clear", "320"}, true, {{SettingKey::ClearFreq, "320"}}},
        // A slider may stop between tens; the store keeps whole tens.
        HackCase{{"-root", "--clear", "15"}, true, {{SettingKey::ClearFreq, "20"}}},
        HackCase{{"-root", "--connected", "--no-black"},
                 true,
                 {{SettingKey::Connected, "1"}, {SettingKey::Background, "0"}}},
        HackCase{{"-root", "--no-connected", "--black"},
                 true,
                 {{SettingKey::Connected, "0"}, {SettingKey::Background, "1"}}},
        HackCase{{"-root", "--speed", "0"}, false, {}},
        HackCase{{"-root", "--speed", "10"}, false, {}},
        HackCase{{"-root", "--speed", "fast"}, false, {}},
        HackCase{{"-root", "--speed"}, false, {}}, HackCase{{"-root", "--style", "6"}, false, {}},
        HackCase{{"-root", "--clear", "5"}, false, {}},
        HackCase{{"-root", "--clear", "330"}, false, {}},
        HackCase{{"-root", "--clear", "-10"}, false, {}},
        HackCase{{"-root", "--black=1"}, false, {}}, HackCase{{"-root", "/s"}, false, {}},
        HackCase{{"--window-id", "zz"}, false, {}}, HackCase{{"--window-id", "0"}, false, {}}));

// Every setting of the table is an option of the hack and has its line in the usage.
TEST(HackOptions, EachSettingOfTheTableIsAnOptionAndListed) {
  // The loop below runs over the settings table itself, so a new setting is tested without a new
  // row here.
  const std::string usage = UsageText();
  for (const SettingFacts& f : kSettingTable) {
    const std::string name = "--" + std::string(f.option.name);
    // The newline and two blanks make sure that the option starts a line of the usage and is not
    // merely mentioned in another one's text.
    EXPECT_NE(usage.find("\n  " + name), std::string::npos) << name;
    // A flag has two spellings: the plain name stores "1" and the one with "no-" stores "0", each
    // as the only override.
    if (f.option.form == HackOptionFacts::Form::Flag) {
      const StartCommand on = ParseCommandLine({"-root", name});
      const StartCommand off = ParseCommandLine({"-root", "--no-" + std::string(f.option.name)});
      ASSERT_EQ(on.kind, K::Hack) << on.error;
      ASSERT_EQ(off.kind, K::Hack) << off.error;
      EXPECT_EQ(on.hack.overrides, (std::vector<std::pair<SettingKey, std::string>>{{f.key, "1"}}));
      EXPECT_EQ(off.hack.overrides,
                (std::vector<std::pair<SettingKey, std::string>>{{f.key, "0"}}));
    } else {
      // A number is tried at its upper limit, which must come back unchanged, and one above it,
      // which must be refused. For the speed these are 9 and 10.
      const std::string highest = std::to_string(f.option.highest);
      const StartCommand c = ParseCommandLine({"-root", name, highest});
      ASSERT_EQ(c.kind, K::Hack) << c.error;
      EXPECT_EQ(c.hack.overrides,
                (std::vector<std::pair<SettingKey, std::string>>{{f.key, highest}}));
      EXPECT_EQ(ParseCommandLine({"-root", name, std::to_string(f.option.highest + 1)}).kind,
                K::Error);
    }
  }
}

// The words, the value of XSCREENSAVER_WINDOW and the window that should follow from both.
struct TargetCase {
  std::vector<std::string> args;
  // Null stands for a variable that is not set, which is a different input from an empty one.
  const char* variable;
  HackTarget::Kind kind;
  std::uint32_t window;
  // When this is true, the kind and the window of the row are not compared.
  bool error;
};

void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << '{';
  // The variable is printed as well, with "(unset)" for null, since a null pointer must not be
  // streamed as text.
  for (const auto& a : c.args) *os << ' ' << a;
  *os << " }";
  *os << " XSCREENSAVER_WINDOW=" << (c.variable ? c.variable : "(unset)");
}

class HackTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(HackTargetTest, PicksTheWindow) {
  const TargetCase& c = GetParam();
  const StartCommand cmd = ParseCommandLine(c.args);
  // Each row has to be a valid hack line; what is tested is the choice made after parsing.
  ASSERT_EQ(cmd.kind, K::Hack) << cmd.error;
  const HackTargetResult r = ResolveHackTarget(cmd.hack, c.variable);
  EXPECT_EQ(!r.error.empty(), c.error) << r.error;
  if (c.error) return;
  EXPECT_EQ(r.target.kind, c.kind);
  EXPECT_EQ(r.target.window, c.window);
}

// A window given by --window-id wins over the variable, and the variable wins over the root
// window. It counts only with -root: the last row sets it without that option and gets a window of
// its own. An unset and an empty variable both mean the root, but an unreadable one is an error.
// Numbers may be decimal or hexadecimal, so 0x1a00003 and 27262979 are the same window.
INSTANTIATE_TEST_SUITE_P(
    Targets, HackTargetTest,
    ::testing::Values(
        TargetCase{{"-root"}, nullptr, HackTarget::Kind::Root, 0, false},
        TargetCase{{"-root"}, "", HackTarget::Kind::Root, 0, false},
        TargetCase{{"-root"}, "0x1a00003", HackTarget::Kind::Window, 0x1a00003, false},
        TargetCase{{"-root"}, "27262979", HackTarget::Kind::Window, 27262979, false},
        TargetCase{{"-root"}, "window", HackTarget::Kind::Root, 0, true},
        // The settings program's preview passes both, and sets the variable too.
        TargetCase{{"-root", "--window-id", "0x400007"},
                   "0x1a00003",
                   HackTarget::Kind::Window,
                   0x400007,
                   false},
        TargetCase{{"--window-id", "0X2A", "--root"}, nullptr, HackTarget::Kind::Window, 42, false},
        TargetCase{{"--speed", "3"}, "0x1a00003", HackTarget::Kind::OwnWindow, 0, false}));

// Beside a switch, a word with a dash is one of the program's options or a mistake
// that is named; words without one keep the switch table.
TEST(CommandLine, AnUnknownOptionIsNamedBesideTheSwitch) {
  // ParseCommandLine takes "-s" as a switch of mode None without an error, so this separate check
  // is what names it. Matching is exact: "--Speed=3" is unknown because of its capital, and
  // "--wayland=1" because that option takes no value. The argument is named whole, with its value
  // if the two are joined, but "-sped 9" names only "-sped".
  struct Case {
    std::vector<std::string> args;
    const char* unknown;  // the argument named, or nullptr when all are known
  } cases[] = {
      {{}, nullptr},
      {{"/s"}, nullptr},
      {{"/x", "extra", "s"}, nullptr},
      {{"/s", "--wayland"}, nullptr},
      {{"-no-layer-shell", "/s"}, nullptr},
      {{"/s", "--output", "DP-1"}, nullptr},
      {{"--output=DP-1", "/s"}, nullptr},
      // The value of an option that takes one is no option, whatever it looks like.
      {{"--output", "-odd-name", "/s"}, nullptr},
      {{"--bogus"}, "--bogus"},
      {{"--Speed=3"}, "--Speed=3"},
      {{"-sped", "9"}, "-sped"},
      {{"-s"}, "-s"},
      {{"/s", "-"}, "-"},
      {{"/s", "--output", "DP-1", "--outptu", "DP-2"}, "--outptu"},
      {{"--wayland=1", "/s"}, "--wayland=1"},
      {{"/c", "--x\x1b]0;t\x07"}, "--x\x1b]0;t\x07"},
  };
  for (const Case& c : cases) {
    const std::string error = UnknownOptionError(c.args);
    // Joined only to tell the rows apart in failure messages.
    const std::string args = JoinArguments(c.args);
    if (!c.unknown) {
      EXPECT_EQ(error, "") << args;
      continue;
    }
    EXPECT_EQ(error, "unknown option " + Quoted(c.unknown) + " (see orvi --help)") << args;
    // The expected text above is built with Quoted itself, so this looks for raw control
    // characters independently of it.
    for (const char ch : error) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << error;
  }
}

// The step lies between 639 and 640: the widths tested below it give 3, and from 640 on 1.
TEST(HackDivisor, FollowsTheWindowWidth) {
  EXPECT_EQ(HackDivisor(320), 3);
  EXPECT_EQ(HackDivisor(639), 3);
  EXPECT_EQ(HackDivisor(640), 1);
  EXPECT_EQ(HackDivisor(1920), 1);
}

}  // namespace
}  // namespace orvi
