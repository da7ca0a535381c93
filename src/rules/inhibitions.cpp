// SPDX-License-Identifier: MIT
#include "rules/inhibitions.h"

#include <algorithm>

namespace orvi {

// Keeps the held requests in one list, where a cookie is unique among the entries but a sender may
// have several. Add uses this check to choose a free number, and both removals simply erase
// entries, so a freed cookie is not handed out again until the counter wraps.
bool InhibitionList::Held(std::uint32_t cookie) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [cookie](const Entry& e) { return e.cookie == cookie; });
}

std::uint32_t InhibitionList::Add(std::string_view sender) {
  // After four billion requests the numbers come round: skip 0 and those still held.
  while (next_ == 0 || Held(next_)) ++next_;
  // Unsigned, so after 4294967295 this wraps to 0, which the loop skips on the next call.
  const std::uint32_t cookie = next_++;
  entries_.push_back({cookie, std::string(sender)});
  return cookie;
}

bool InhibitionList::Remove(std::uint32_t cookie, std::string_view sender) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.cookie == cookie && e.sender == sender;
  });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

std::size_t InhibitionList::RemoveSender(std::string_view sender) {
  return std::erase_if(entries_, [sender](const Entry& e) { return e.sender == sender; });
}

bool InhibitionList::HoldsSender(std::string_view sender) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [sender](const Entry& e) { return e.sender == sender; });
}

}  // namespace orvi
