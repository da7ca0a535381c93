// SPDX-License-Identifier: MIT
// The single-instance rules and the choice of mode, over a stand-in host.
#include "rules/dispatch.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "settings/store.h"

namespace orvi {
namespace {

using K = StartCommand::Kind;

// Records what start-up asks and opens.
class FakeStartup final : public RunningInstances, public StartModes {
 public:
  // This and saverRunning are set before Dispatch runs and decide what BringToFront and IsRunning
  // answer.
  bool dialogOpen = false;
  bool saverRunning = false;
  // One list for both interfaces, so that it shows the order between the questions asked and the
  // mode opened.
  std::vector<std::string> calls;

  // The call is noted before the answer, so a question answered with no is listed too. The title
  // here differs in case from the "Orvi Configure" that is asked for, so the rows with an open
  // dialog also rely on TitlesMatch ignoring case.
  bool BringToFront(std::string_view title) override {
    calls.push_back("front:" + std::string(title));
    return dialogOpen && TitlesMatch(title, "orvi configure");
  }
  bool IsRunning(std::string_view title) override {
    calls.push_back("find:" + std::string(title));
    return saverRunning && TitlesMatch(title, "ORVI SCREEN SAVER");
  }
  int RunConfigure() override {
    calls.push_back("dialog");
    return 0;
  }
  int RunSaver() override {
    calls.push_back("saver");
    return 0;
  }
  int RunPreview(std::uint32_t w) override {
    calls.push_back("preview:" + std::to_string(w));
    return 0;
  }
  int RunPasswordChange(std::uint32_t w) override {
    calls.push_back("password:" + std::to_string(w));
    // Not 0 like the other modes, so that the password row shows Dispatch handing back the mode's
    // own status.
    return 1;
  }
};

struct DispatchCase {
  const char* name;
  std::vector<std::string> args;
  bool dialogOpen;
  bool saverRunning;
  std::vector<std::string> calls;
  int status;
};

void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, SingleInstanceRules) {
  const DispatchCase& c = GetParam();
  const StartCommand cmd = ParseCommandLine(c.args);
  // Mode and handle count for the kind Switch alone, so any other kind ends the test before
  // Dispatch.
  ASSERT_EQ(cmd.kind, K::Switch);
  FakeStartup fake;
  fake.dialogOpen = c.dialogOpen;
  fake.saverRunning = c.saverRunning;
  // The fake is passed twice, once as the running instances and once as the modes.
  EXPECT_EQ(Dispatch(cmd.mode, cmd.handle, fake, fake), c.status);
  EXPECT_EQ(fake.calls, c.calls);
}

// The saver asks for the dialog first and for another saver second, and either one found ends the
// start with status 0. The preview row sets both flags, yet its list holds no question, just the
// preview.
INSTANTIATE_TEST_SUITE_P(
    Rules, DispatchTest,
    ::testing::Values(
        DispatchCase{
            "NoArgumentsOpensDialog", {}, false, false, {"front:Orvi Configure", "dialog"}, 0},
        DispatchCase{
            "SecondDialogBringsFirstForward", {"/c"}, true, false, {"front:Orvi Configure"}, 0},
        DispatchCase{"SaverStarts",
                     {"/s"},
                     false,
                     false,
                     {"front:Orvi Configure", "find:orvi Screen Saver", "saver"},
                     0},
        DispatchCase{
            "SaverWhileDialogOpenBringsDialog", {"/s"}, true, false, {"front:Orvi Configure"}, 0},
        DispatchCase{"SecondSaverEndsAtOnce",
                     {"/s"},
                     false,
                     true,
                     {"front:Orvi Configure", "find:orvi Screen Saver"},
                     0},
        DispatchCase{"PreviewIgnoresOtherInstances", {"/p", "99"}, true, true, {"preview:99"}, 0},
        DispatchCase{"PasswordGetsTheHandle", {"/a", "1234"}, false, false, {"password:1234"}, 1},
        DispatchCase{"UnknownSwitchOpensNothing", {"-s"}, true, true, {}, 0}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvi
