// SPDX-License-Identifier: MIT
// The per-user settings store: one plain text file per application under the XDG
// config directory ($XDG_CONFIG_HOME/<app>/settings.ini, ~/.config/<app>/ when the
// variable is unset), in INI form. Names match without regard to case. A write
// replaces the file atomically, under a lock shared by every writer, and keeps every
// other line byte for byte. A file that cannot be read counts as empty and is never
// replaced; a write that fails is dropped, so the drawing never stops on it, and
// its result says why.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "settings/store.h"

namespace orvi {

class SettingsFile final : public SettingsStore {
 public:
  // Keeps files under this folder; empty means the user's XDG config folder, and
  // with no such folder nothing is kept.
  explicit SettingsFile(std::string baseDir = {});

  std::optional<std::string> Get(std::string_view app, std::string_view section,
                                 std::string_view key) override;
  WriteResult Set(std::string_view app, std::string_view section, std::string_view key,
                  std::string_view text) override;
  WriteResult SetAll(std::string_view app, std::string_view section,
                     std::span<const StoreWrite> writes) override;
  // Tries the lock once: while another writer holds it the write is dropped.
  void SetIfFree(std::string_view app, std::string_view section, std::string_view key,
                 std::string_view text) override;

  // Where the file of an application lives; empty when settings are not kept.
  std::string PathFor(std::string_view app) const;
  // The default base: $XDG_CONFIG_HOME, else the home folder's .config, the home
  // from the environment or else from the password database; empty with neither.
  static std::string UserConfigDir();
  static std::string ConfigDirFrom(const char* xdgConfigHome, const char* home,
                                   const char* passwordHome);

  // How long a write waits for another writer before it is dropped.
  void SetLockTimeout(std::chrono::milliseconds timeout) { lockTimeout_ = timeout; }

  // What a read found, kept until the file changes on disk.
  struct Snapshot;

 private:
  const Snapshot& Current(const std::string& path);
  WriteResult Write(std::string_view app, std::string_view section,
                    std::span<const StoreWrite> writes, std::chrono::milliseconds lockTimeout);
  // A write refused for a reason the user should hear of: one line on standard
  // error, once per reason.
  WriteResult Refuse(std::string why);

  std::string base_;
  std::chrono::milliseconds lockTimeout_{3000};
  std::map<std::string, std::shared_ptr<const Snapshot>> cache_;
  std::set<std::string> said_;
};

}  // namespace orvi
