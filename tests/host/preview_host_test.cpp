// SPDX-License-Identifier: MIT
// The preview host checks its window before it loads anything.
#include "host/preview_host.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "figures/figure_table.h"
#include "settings/memory_store.h"
#include "toolkit/qt_platform.h"

namespace orvi {
namespace {

TEST(PreviewHost, HandleNamingNoWindowEndsAtOnceAndLoadsNothing) {
  QtEnginePlatform platform;
  MemoryStore store;
  store.Set(kAppName, kSectionName, "Speed", "77");  // the engine would repair this
  ModuleState state{};
  Mt64Random random;
  CurveControls curve{};
  EngineServices services{platform, store, state, random, curve, StandardFigures()};
  const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
  for (const std::uint32_t handle : {0u, 12345u, 0xFFFFFFFFu}) {
    EXPECT_EQ(RunPreview(handle, services), 2) << handle;
  }
  EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windowsBefore);
  EXPECT_EQ(store.Get(kAppName, kSectionName, "Speed"), "77") << "the engine ran";
}

}  // namespace
}  // namespace orvi
