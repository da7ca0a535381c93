// SPDX-License-Identifier: MIT
// Reading `--idle [TIME]`: the forms of the wait, and everything refused.
#include "rules/idle_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvi {
namespace {

using std::chrono::seconds;

// Zero is free to mark a refusal because no accepted wait is zero: "0" and "0s" are themselves
// refused.
struct WaitCase {
  const char* text;
  long long seconds;  // 0: refused
};

class IdleWaitTest : public testing::TestWithParam<WaitCase> {};

TEST_P(IdleWaitTest, ReadsOrRefuses) {
  const WaitCase& c = GetParam();
  const auto wait = ParseIdleWait(c.text);
  if (c.seconds == 0) {
    // The message is built only when the check fails, and then the wait does hold a value to
    // print.
    EXPECT_FALSE(wait.has_value()) << c.text << " gave " << wait->count();
  } else {
    // Ends the test on an empty result, which the next line would otherwise dereference.
    ASSERT_TRUE(wait.has_value()) << c.text;
    EXPECT_EQ(wait->count(), c.seconds) << c.text;
  }
}

// A number without a unit is minutes, so "5" is 300 seconds. Nine hours is the longest wait and is
// itself accepted: "32400s", "540" and "9h" pass, while "32401s", "541" and "10h" don't. Leading
// zeros don't make a number octal: "007m" is 7 * 60 = 420. The two long rows of nines must be
// refused, not wrap round to a small wait that looks valid.
INSTANTIATE_TEST_SUITE_P(
    Forms, IdleWaitTest,
    testing::Values(WaitCase{"90s", 90}, WaitCase{"10m", 600}, WaitCase{"1h", 3600},
                    WaitCase{"5", 300}, WaitCase{"2s", 2}, WaitCase{"1s", 1},
                    WaitCase{"9h", 9 * 3600}, WaitCase{"540", 9 * 3600}, WaitCase{"32400s", 32400},
                    WaitCase{"007m", 420},
                    // Refused: zero, signs, other units, fractions, too long, nothing.
                    WaitCase{"0", 0}, WaitCase{"0s", 0}, WaitCase{"-5", 0}, WaitCase{"+5", 0},
                    WaitCase{"10x", 0}, WaitCase{"10M", 0}, WaitCase{"1.5m", 0},
                    WaitCase{"99999999h", 0}, WaitCase{"99999999999999999999999", 0},
                    WaitCase{"32401s", 0}, WaitCase{"541", 0}, WaitCase{"10h", 0}, WaitCase{"", 0},
                    WaitCase{"s", 0}, WaitCase{"m", 0}, WaitCase{" 5", 0}, WaitCase{"5 ", 0},
                    WaitCase{"5ms", 0}));

// Requested and refused are separate answers: a bad `--idle` still counts as requested, so it can
// be told apart from arguments that never mention it.
struct CommandCase {
  std::vector<std::string> args;
  bool requested;
  long long seconds;  // when accepted
  bool refused;
};

class IdleCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(IdleCommandTest, TakesTheWaitOrRefusesWithOneLine) {
  const CommandCase& c = GetParam();
  const IdleCommand command = ParseIdleCommand(c.args);
  std::string joined;
  // Brackets show where each argument begins and ends, and make an empty one visible.
  for (const auto& a : c.args) joined += "[" + a + "]";
  EXPECT_EQ(command.requested, c.requested) << joined;
  // A refusal is recognised by its error text alone, so rows without `--idle` must leave that text
  // empty.
  EXPECT_EQ(!command.error.empty(), c.refused) << joined << ": " << command.error;
  EXPECT_EQ(command.error.find('\n'), std::string::npos) << command.error;
  // The wait is compared only when it was accepted; the 0 in refused rows is a filler.
  if (c.requested && !c.refused) {
    EXPECT_EQ(command.wait.count(), c.seconds) << joined;
  }
}

// `--idle` alone means ten minutes, but `--idle=` with nothing after the sign is refused instead
// of falling back to that. `--idle-time` is a different word and requests nothing. There is room
// for one wait, whether joined by the sign or given as the next argument, so a further "6m" is
// refused in both forms.
INSTANTIATE_TEST_SUITE_P(Arguments, IdleCommandTest,
                         testing::Values(CommandCase{{}, false, 0, false},
                                         CommandCase{{"/s"}, false, 0, false},
                                         CommandCase{{"-root", "--idle-time"}, false, 0, false},
                                         CommandCase{{"--idle"}, true, 600, false},
                                         CommandCase{{"--idle", "90s"}, true, 90, false},
                                         CommandCase{{"--idle=2s"}, true, 2, false},
                                         CommandCase{{"--idle", "3"}, true, 180, false},
                                         CommandCase{{"--idle", "0"}, true, 0, true},
                                         CommandCase{{"--idle", "-5"}, true, 0, true},
                                         CommandCase{{"--idle", "10x"}, true, 0, true},
                                         CommandCase{{"--idle", "99999999h"}, true, 0, true},
                                         CommandCase{{"--idle="}, true, 0, true},
                                         // Beside another mode's switch, before or after it.
                                         CommandCase{{"--idle", "/s"}, true, 0, true},
                                         CommandCase{{"/s", "--idle"}, true, 0, true},
                                         CommandCase{{"/c", "--idle", "5m"}, true, 0, true},
                                         CommandCase{{"--idle", "5m", "/s"}, true, 0, true},
                                         CommandCase{{"--idle", "-root"}, true, 0, true},
                                         CommandCase{{"--idle", "--idle"}, true, 0, true},
                                         CommandCase{{"--idle", "5m", "6m"}, true, 0, true},
                                         CommandCase{{"--idle=5m", "6m"}, true, 0, true}));

TEST(IdleCommandTest, TheRefusalQuotesWhatWasGiven) {
  const IdleCommand bad = ParseIdleCommand({"--idle", "10x"});
  EXPECT_NE(bad.error.find("\"10x\""), std::string::npos) << bad.error;
  // The message must name the switch that stands beside `--idle`; finding only its handle, 12,
  // would not be enough.
  const IdleCommand beside = ParseIdleCommand({"--idle", "/p", "12"});
  EXPECT_NE(beside.error.find("\"/p\""), std::string::npos) << beside.error;
}

}  // namespace
}  // namespace orvi
