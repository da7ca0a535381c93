// SPDX-License-Identifier: MIT
// The hack's refusal of a variable it cannot read, before anything is shown.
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

// A window that is gone is refused where a display shows it (tests/e2e/hack_test.sh);
// a variable that names no window at all is refused before any display is asked.
TEST_F(HackRefusalTest, UnreadableVariable) {
  setenv("XSCREENSAVER_WINDOW", "not-a-window", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Run({"-root"}), 2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("XSCREENSAVER_WINDOW does not name a window"), std::string::npos) << err;
}

}  // namespace
}  // namespace orvi
