// SPDX-License-Identifier: MIT
// A per-user store of texts addressed by application, section and key; names are
// matched without regard to case.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvi {

// One key's new text, as part of a change of several keys.
struct StoreWrite {
  std::string_view key;
  std::string_view text;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::string> Get(std::string_view app, std::string_view section,
                                         std::string_view key) = 0;
  // A store that cannot be written keeps going; the value is simply not kept.
  virtual void Set(std::string_view app, std::string_view section, std::string_view key,
                   std::string_view text) = 0;
  // The writes in their order as one change: a store that can replace its content at
  // once lands all of them or none. By default they are made one after another.
  virtual void SetAll(std::string_view app, std::string_view section,
                      std::span<const StoreWrite> writes) {
    for (const StoreWrite& w : writes) Set(app, section, w.key, w.text);
  }
};

// ASCII case folding for names (store names are plain ASCII words).
std::string FoldName(std::string_view name);
bool NamesEqual(std::string_view a, std::string_view b);

}  // namespace orvi
