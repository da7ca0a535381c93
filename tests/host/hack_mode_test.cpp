// SPDX-License-Identifier: MIT
// The hack's refusals before anything is shown.
#include "host/hack_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "figures/figure_table.h"
#include "rules/command_line.h"
#include "settings/memory_store.h"
#include "toolkit/qt_platform.h"

namespace orvi {
namespace {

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
