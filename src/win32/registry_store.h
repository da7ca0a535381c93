// SPDX-License-Identifier: MIT
// The per-user settings store in the registry: application and section name a key
// under HKEY_CURRENT_USER\Software (Software\Quilmor\Orvi), each setting a REG_SZ
// value of it. The registry matches key and value names without regard to case. A
// value of another type, or one far longer than any setting's text, reads as a
// text that no setting accepts, so that it is repaired; a write that fails is
// dropped and the drawing goes on, and its result says what Windows answered.
#pragma once

#include "win32/windows_api.h"

#include <string>

#include "settings/store.h"

namespace orvi {

// What a value that is not a setting's text reads as: no setting takes it (its
// number is negative and it is longer than one character).
inline constexpr std::string_view kNotAText = "-1 (not a text value)";

// Longer values than this are not settings' texts.
inline constexpr DWORD kLongestText = 1024;

class RegistryStore final : public SettingsStore {
 public:
  // The keys live under root\base; HKEY_CURRENT_USER\Software unless a test says.
  explicit RegistryStore(HKEY root = HKEY_CURRENT_USER, std::string base = "Software");

  std::optional<std::string> Get(std::string_view app, std::string_view section,
                                 std::string_view key) override;
  WriteResult Set(std::string_view app, std::string_view section, std::string_view key,
                  std::string_view text) override;
  // The writes through one opening of the key: none lands when it cannot be opened
  // or created. The registry has no change of several values at once, so a failure
  // between two values keeps the first.
  WriteResult SetAll(std::string_view app, std::string_view section,
                     std::span<const StoreWrite> writes) override;

  // The key path of a section, below the root.
  std::string KeyPath(std::string_view app, std::string_view section) const;

 private:
  // What Windows said when it refused a write to the section's key.
  std::string Refusal(std::string_view app, std::string_view section, LONG status) const;

  HKEY root_;
  std::string base_;
};

}  // namespace orvi
