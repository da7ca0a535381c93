// SPDX-License-Identifier: MIT
// The options every XScreenSaver hack takes: the frame-rate overlay, the display,
// its own window, and the colour-map options that change nothing here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/command_line.h"
#include "rules/hack_options.h"

namespace orvi {
namespace {

// Runs argument lists through ParseCommandLine and checks how the options shared by XScreenSaver
// hacks come out. Each FlagCase row pairs a command line with the fps, root and display values
// expected from it, and one parameterised test compares the two. Separate tests cover missing or
// unwanted values, common flags mixed with settings options, and requests for help placed among
// other arguments.
struct FlagCase {
  std::vector<std::string> args;
  bool fps;
  bool root;
  std::string display;  // empty: none given
};

class HackFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(HackFlags, AreTakenAsAHack) {
  const FlagCase& c = GetParam();
  const StartCommand cmd = ParseCommandLine(c.args);
  // A fatal check, because the hack fields compared below have no meaning for a row that was not
  // parsed as a hack.
  ASSERT_EQ(cmd.kind, StartCommand::Kind::Hack) << cmd.error;
  EXPECT_EQ(cmd.hack.fps, c.fps);
  EXPECT_EQ(cmd.hack.root, c.root);
  // An absent display and an empty one both compare as "", so a row cannot tell the two apart.
  EXPECT_EQ(cmd.hack.display.value_or(""), c.display);
  EXPECT_TRUE(cmd.hack.overrides.empty()) << "a common flag set a setting";
}

// Opposite flags appear in both orders to pin that the later one wins: "-fps -no-fps" gives false,
// while "-no-fps -fps" gives true.
INSTANTIATE_TEST_SUITE_P(
    Common, HackFlags,
    ::testing::Values(
        FlagCase{{"-root", "-fps"}, true, true, ""}, FlagCase{{"--fps"}, true, false, ""},
        FlagCase{{"-fps", "-no-fps"}, false, false, ""},
        FlagCase{{"-no-fps", "-fps"}, true, false, ""},
        FlagCase{{"-root", "-window"}, false, false, ""},
        FlagCase{{"-window", "-root"}, false, true, ""}, FlagCase{{"-window"}, false, false, ""},
        FlagCase{{"-display", ":3", "-root"}, false, true, ":3"},
        FlagCase{{"--display=host:0.1"}, false, false, "host:0.1"},
        FlagCase{{"-root", "-install", "-visual", "default", "-mono", "-pair"}, false, true, ""},
        FlagCase{{"-noinstall", "-visual=TrueColor", "-root"}, false, true, ""}));

TEST(HackFlags, ValuesTheyNeedAreChecked) {
  // Only the first list names its type; the bare lists after it rely on that for deduction, so it
  // must stay spelled out.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-root", "-display"},
                                               {"-root", "-display="},
                                               {"-visual"},
                                               {"-root", "-fps=1"},
                                               {"-root", "-mono=yes"}}) {
    const StartCommand cmd = ParseCommandLine(args);
    EXPECT_EQ(cmd.kind, StartCommand::Kind::Error) << args.back();
    EXPECT_FALSE(cmd.error.empty());
  }
}

TEST(HackFlags, TheSettingsOptionsStillCountBesideThem) {
  const StartCommand cmd = ParseCommandLine({"-root", "-fps", "--speed", "7", "-mono", "--black"});
  ASSERT_EQ(cmd.kind, StartCommand::Kind::Hack) << cmd.error;
  EXPECT_TRUE(cmd.hack.fps);
  // The two overrides come from "--speed 7" and "--black"; -fps and -mono add none.
  EXPECT_EQ(cmd.hack.overrides.size(), 2u);
}

TEST(HelpAnywhere, WinsOverEverythingElse) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-root", "--help"},
                                               {"/s", "-h"},
                                               {"--speed", "99", "-help"},
                                               {"-fps", "--help", "-window-id", "nonsense"}}) {
    EXPECT_EQ(ParseCommandLine(args).kind, StartCommand::Kind::Help) << args.back();
  }
}

TEST(HelpAnywhere, TheUsageNamesTheCommonFlags) {
  const std::string usage(UsageText());
  for (const char* flag : {"-fps", "-no-fps", "-window", "-display", "-install", "-noinstall",
                           "-visual", "-mono", "-pair"}) {
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
}  // namespace orvi
