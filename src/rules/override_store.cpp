// SPDX-License-Identifier: MIT
#include "rules/override_store.h"

namespace orvi {

// Answers from the run's replacements first and hands the base store only what is not replaced.
// Get, Set and SetIfFree all decide through this lookup, so reads and writes agree on which keys
// are replaced. If a key is listed twice, the first entry wins.
const std::string* OverrideStore::Override(std::string_view app, std::string_view section,
                                           std::string_view key) const {
  if (!NamesEqual(app, kAppName) || !NamesEqual(section, kSectionName)) return nullptr;
  for (const auto& [k, text] : overrides_) {
    if (NamesEqual(key, KeyName(k))) return &text;
  }
  return nullptr;
}

std::optional<std::string> OverrideStore::Get(std::string_view app, std::string_view section,
                                              std::string_view key) {
  if (const std::string* text = Override(app, section, key)) return *text;
  return base_.Get(app, section, key);
}

WriteResult OverrideStore::Set(std::string_view app, std::string_view section, std::string_view key,
                               std::string_view text) {
  // The new text is dropped, so a later Get still returns the replacement.
  if (Override(app, section, key)) return WriteResult::Kept();  // for this run only
  return base_.Set(app, section, key, text);
}

void OverrideStore::SetIfFree(std::string_view app, std::string_view section, std::string_view key,
                              std::string_view text) {
  if (Override(app, section, key)) return;
  base_.SetIfFree(app, section, key, text);
}

}  // namespace orvi
