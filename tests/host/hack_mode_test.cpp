// SPDX-License-Identifier: MIT
// The hack's settings for one run, and its refusals before anything is shown.
#include "host/hack_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "figures/figure_table.h"
#include "settings/memory_store.h"
#include "toolkit/qt_platform.h"

namespace orvi {
namespace {

TEST(OverrideStore, OverridesWinAndAreNeverWrittenThrough) {
  MemoryStore user;
  user.Set(kAppName, kSectionName, "Speed", "2");
  user.Set(kAppName, kSectionName, "Style", "9");  // invalid: the engine repairs it
  OverrideStore store(user, {{SettingKey::Speed, "8"}, {SettingKey::Connected, "0"}});

  EXPECT_EQ(store.Get("quilmor", "ORVI", "speed"), "8");
  EXPECT_EQ(store.Get(kAppName, kSectionName, "Connected"), "0");
  EXPECT_EQ(store.Get(kAppName, kSectionName, "Style"), "9");
  // Another section or application is not this run's.
  user.Set(kAppName, "Other", "Speed", "3");
  EXPECT_EQ(store.Get(kAppName, "Other", "Speed"), "3");

  // The engine's reading repairs only what the user stored.
  SettingsAccess access(store);
  ModuleState state{};
  Mt64Random random;
  LoadModuleState(access, state, random, {});
  EXPECT_EQ(state.FigureDelay, DelayForSpeed(8));
  EXPECT_FALSE(state.ConnectedLines);
  EXPECT_EQ(user.Get(kAppName, kSectionName, "Style"), "2");
  store.Set(kAppName, kSectionName, "Speed", "5");
  EXPECT_EQ(user.Get(kAppName, kSectionName, "Speed"), "2") << "the user's choice was replaced";
}

class HackRefusalTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("XSCREENSAVER_WINDOW"); }
  int Run(const std::vector<std::string>& args) {
    const StartCommand cmd = ParseCommandLine(args);
    EXPECT_EQ(cmd.kind, StartCommand::Kind::Hack) << cmd.error;
    EngineServices services{platform_, store_, state_, random_, curve_, StandardFigures()};
    return RunHack(cmd.hack, services);
  }
  QtEnginePlatform platform_;
  MemoryStore store_;
  ModuleState state_{};
  Mt64Random random_;
  CurveControls curve_{};
};

// Headless there is no window to draw into: each ends at once with status 2.
TEST_F(HackRefusalTest, WindowThatDoesNotExist) { EXPECT_EQ(Run({"--window-id", "0x12345"}), 2); }

TEST_F(HackRefusalTest, UnreadableVariable) {
  setenv("XSCREENSAVER_WINDOW", "not-a-window", 1);
  EXPECT_EQ(Run({"-root"}), 2);
}

TEST_F(HackRefusalTest, VariableNamingNoWindow) {
  setenv("XSCREENSAVER_WINDOW", "0x7777", 1);
  EXPECT_EQ(Run({"-root"}), 2);
}

}  // namespace
}  // namespace orvi
