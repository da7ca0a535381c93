// SPDX-License-Identifier: MIT
// The user's store with some settings replaced for one run (the hack's options).
// Replaced keys are never written through, so the run leaves the user's saved
// choices as they were.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "settings/settings.h"
#include "settings/store.h"

namespace orvi {

class OverrideStore final : public SettingsStore {
 public:
  OverrideStore(SettingsStore& base, std::vector<std::pair<SettingKey, std::string>> overrides)
      : base_(base), overrides_(std::move(overrides)) {}

  std::optional<std::string> Get(std::string_view app, std::string_view section,
                                 std::string_view key) override;
  WriteResult Set(std::string_view app, std::string_view section, std::string_view key,
                  std::string_view text) override;
  void SetIfFree(std::string_view app, std::string_view section, std::string_view key,
                 std::string_view text) override;

 private:
  const std::string* Override(std::string_view app, std::string_view section,
                              std::string_view key) const;

  SettingsStore& base_;
  std::vector<std::pair<SettingKey, std::string>> overrides_;
};

}  // namespace orvi
