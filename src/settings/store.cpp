// SPDX-License-Identifier: MIT
#include "settings/memory_store.h"

namespace orvi {

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

bool NamesEqual(std::string_view a, std::string_view b) { return FoldName(a) == FoldName(b); }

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
