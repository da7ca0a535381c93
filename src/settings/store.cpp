// SPDX-License-Identifier: MIT
#include "settings/memory_store.h"

namespace orvi {

// Texts live in a map keyed by the folded application, section and key names, so "Orvi" and "orvi"
// reach one entry. A later write replaces the earlier text, and Set always reports it kept.
std::optional<std::string> MemoryStore::Get(std::string_view app, std::string_view section,
                                            std::string_view key) {
  auto it = values_.find({FoldName(app), FoldName(section), FoldName(key)});
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

WriteResult MemoryStore::Set(std::string_view app, std::string_view section, std::string_view key,
                             std::string_view text) {
  values_[{FoldName(app), FoldName(section), FoldName(key)}] = std::string(text);
  return WriteResult::Kept();
}

}  // namespace orvi
