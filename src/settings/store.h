// SPDX-License-Identifier: MIT
// A per-user store of texts addressed by application, section and key; names are
// matched without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvi {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::string> Get(std::string_view app, std::string_view section,
                                         std::string_view key) = 0;
  // A store that cannot be written keeps going; the value is simply not kept.
  virtual void Set(std::string_view app, std::string_view section, std::string_view key,
                   std::string_view text) = 0;
};

// ASCII case folding for names (store names are plain ASCII words).
std::string FoldName(std::string_view name);
bool NamesEqual(std::string_view a, std::string_view b);

}  // namespace orvi
