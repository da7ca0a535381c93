// SPDX-License-Identifier: MIT
// The hack's settings for one run over the user's store.
#include "rules/override_store.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "settings/memory_store.h"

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

}  // namespace
}  // namespace orvi
