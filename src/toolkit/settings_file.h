// SPDX-License-Identifier: MIT
// The per-user settings store: one plain text file per application under the XDG
// config directory ($XDG_CONFIG_HOME/<app>/settings.ini, ~/.config/<app>/ when the
// variable is unset), in INI form. Names match without regard to case. A write
// replaces the file atomically and keeps every other section and key; a file that
// cannot be read counts as empty and a write that fails is dropped, so the drawing
// never stops on it.
#pragma once

#include <string>

#include "settings/store.h"

namespace orvi {

class SettingsFile final : public SettingsStore {
 public:
  // Keeps files under this folder; empty means the user's XDG config folder.
  explicit SettingsFile(std::string baseDir = {});

  std::optional<std::string> Get(std::string_view app, std::string_view section,
                                 std::string_view key) override;
  void Set(std::string_view app, std::string_view section, std::string_view key,
           std::string_view text) override;

  // Where the file of an application lives.
  std::string PathFor(std::string_view app) const;
  // The default base: $XDG_CONFIG_HOME, or ~/.config.
  static std::string UserConfigDir();

 private:
  std::string base_;
};

}  // namespace orvi
