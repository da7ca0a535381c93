// SPDX-License-Identifier: MIT
// The program as one of XScreenSaver's hacks: it draws into the window the daemon
// (or its settings program's preview) names, handles no input, leaves the cursor
// and the system alone, and ends on SIGTERM or when that window is destroyed.
#pragma once

#include <utility>
#include <vector>

#include "engine/engine.h"
#include "host/startup.h"
#include "settings/store.h"

namespace orvi {

// The user's store with some settings replaced for one run. Replaced keys are
// never written through, so the run leaves the user's saved choices as they were.
class OverrideStore final : public SettingsStore {
 public:
  OverrideStore(SettingsStore& base, std::vector<std::pair<SettingKey, std::string>> overrides)
      : base_(base), overrides_(std::move(overrides)) {}

  std::optional<std::string> Get(std::string_view app, std::string_view section,
                                 std::string_view key) override;
  void Set(std::string_view app, std::string_view section, std::string_view key,
           std::string_view text) override;

 private:
  const std::string* Override(std::string_view app, std::string_view section,
                              std::string_view key) const;

  SettingsStore& base_;
  std::vector<std::pair<SettingKey, std::string>> overrides_;
};

// The exit status: 0 after a clean end, 2 when the window cannot be used.
// services.store is used as given: wrap the user's store in an OverrideStore first.
int RunHack(const HackOptions& options, EngineServices& services);

}  // namespace orvi
