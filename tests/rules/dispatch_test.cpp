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

// Records what start-up asks and opens. Instances found by their windows only,
// as on a host that cannot claim a title before its window exists.
class WindowsOnly : public RunningInstances, public StartModes {
 public:
  // Set before the dispatch to say which windows exist; opening a mode here doesn't change them.
  bool dialogOpen = false;
  bool saverRunning = false;
  // One list for questions and openings alike, so their order relative to each other is checked
  // too.
  std::vector<std::string> calls;

  // These spellings differ in case from the titles the dispatch passes, "Orvi Configure" and "orvi
  // Screen Saver", so a match that minded case would find nothing.
  bool Running(std::string_view title) const {
    return (dialogOpen && TitlesMatch(title, "orvi configure")) ||
           (saverRunning && TitlesMatch(title, "ORVI SCREEN SAVER"));
  }
  // The answer steers the dispatch: when a saver start finds the dialog this way, it goes no
  // further.
  bool BringToFront(std::string_view title) override {
    calls.push_back("front:" + std::string(title));
    return Running(title);
  }
  // Reached when the host has no Claim of its own: the inherited one asks here, which is why
  // "find:" stands where the other host records "claim:".
  bool IsRunning(std::string_view title) override {
    calls.push_back("find:" + std::string(title));
    return Running(title);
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
  // Returns 1 where the other modes return 0, so a test can see that the mode's own status is
  // handed on.
  int RunPasswordChange(std::uint32_t w) override {
    calls.push_back("password:" + std::to_string(w));
    return 1;
  }
};

// A host that claims a title in one step, before the mode opens its window.
class FakeStartup final : public WindowsOnly {
 public:
  // True means the title was free. The claim itself isn't remembered, so the answer depends on the
  // two flags alone.
  bool Claim(std::string_view title) override {
    calls.push_back("claim:" + std::string(title));
    return !Running(title);
  }
};

// The arguments go through the real ParseCommandLine, so a row covers the reading of the switch as
// well as the rules after it.
struct DispatchCase {
  const char* name;
  std::vector<std::string> args;
  bool dialogOpen;
  bool saverRunning;
  std::vector<std::string> calls;
  int status;
};

void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

// The host plays both roles, the running instances and the modes, and is therefore passed to
// Dispatch twice.
template <class Host>
void ExpectDispatch(const DispatchCase& c) {
  const StartCommand cmd = ParseCommandLine(c.args);
  // Leaves this helper at once if the arguments aren't a switch, since the mode and handle used
  // below belong to that kind. The unknown "-s" still counts as one.
  ASSERT_EQ(cmd.kind, K::Switch);
  Host fake;
  fake.dialogOpen = c.dialogOpen;
  fake.saverRunning = c.saverRunning;
  EXPECT_EQ(Dispatch(cmd.mode, cmd.handle, fake, fake), c.status);
  EXPECT_EQ(fake.calls, c.calls);
}

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, SingleInstanceRules) { ExpectDispatch<FakeStartup>(GetParam()); }

// A suite of its own, because the expected calls differ between the two hosts.
class WindowsOnlyDispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(WindowsOnlyDispatchTest, FindsTheTitleFreeBeforeOpening) {
  ExpectDispatch<WindowsOnly>(GetParam());
}

// The dialog claims its title first and brings the other window forward only if the claim fails.
// The saver looks for an open dialog first and claims nothing if it finds one; a second saver ends
// without bringing the first forward. Preview and password ask about no other instance. Ending
// early counts as success, status 0.
INSTANTIATE_TEST_SUITE_P(
    Rules, DispatchTest,
    ::testing::Values(
        DispatchCase{
            "NoArgumentsOpensDialog", {}, false, false, {"claim:Orvi Configure", "dialog"}, 0},
        DispatchCase{"SecondDialogBringsFirstForward",
                     {"/c"},
                     true,
                     false,
                     {"claim:Orvi Configure", "front:Orvi Configure"},
                     0},
        DispatchCase{"SaverStarts",
                     {"/s"},
                     false,
                     false,
                     {"front:Orvi Configure", "claim:orvi Screen Saver", "saver"},
                     0},
        DispatchCase{
            "SaverWhileDialogOpenBringsDialog", {"/s"}, true, false, {"front:Orvi Configure"}, 0},
        DispatchCase{"SecondSaverEndsAtOnce",
                     {"/s"},
                     false,
                     true,
                     {"front:Orvi Configure", "claim:orvi Screen Saver"},
                     0},
        DispatchCase{"PreviewIgnoresOtherInstances", {"/p", "99"}, true, true, {"preview:99"}, 0},
        DispatchCase{"PasswordGetsTheHandle", {"/a", "1234"}, false, false, {"password:1234"}, 1},
        DispatchCase{"UnknownSwitchOpensNothing", {"-s"}, true, true, {}, 0}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

// The same outcomes as above, with a search for the window in place of the claim.
INSTANTIATE_TEST_SUITE_P(
    Rules, WindowsOnlyDispatchTest,
    ::testing::Values(
        DispatchCase{
            "NoArgumentsOpensDialog", {}, false, false, {"find:Orvi Configure", "dialog"}, 0},
        DispatchCase{"SecondDialogBringsFirstForward",
                     {"/c"},
                     true,
                     false,
                     {"find:Orvi Configure", "front:Orvi Configure"},
                     0},
        DispatchCase{"SecondSaverEndsAtOnce",
                     {"/s"},
                     false,
                     true,
                     {"front:Orvi Configure", "find:orvi Screen Saver"},
                     0}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvi
