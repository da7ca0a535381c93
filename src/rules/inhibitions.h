// SPDX-License-Identifier: MIT
// The requests to keep the desktop awake that programs make of the session's
// screen-saver service (a video player, a browser playing a video), where the
// idle watcher is that service itself. Each request belongs to the bus name that
// made it: only that caller can take it back, and it ends when the caller leaves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvi {

class InhibitionList {
 public:
  // A new request; its cookie is never 0 and never one still held.
  std::uint32_t Add(std::string_view sender);
  // Takes back the caller's own request; false when it holds no such cookie.
  bool Remove(std::uint32_t cookie, std::string_view sender);
  // The caller has left the bus: every request it held ends. How many did.
  std::size_t RemoveSender(std::string_view sender);
  bool HoldsSender(std::string_view sender) const;
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::uint32_t cookie;
    std::string sender;
  };
  bool Held(std::uint32_t cookie) const;

  std::vector<Entry> entries_;
  std::uint32_t next_ = 1;
};

}  // namespace orvi
