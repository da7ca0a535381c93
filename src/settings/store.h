// SPDX-License-Identifier: MIT
// A per-user store of texts addressed by application, section and key; names are
// matched without regard to case.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "settings/names.h"

namespace orvi {

// One key's new text, as part of a change of several keys.
struct StoreWrite {
  std::string_view key;
  std::string_view text;
};

// What became of a write: kept, or not kept and why, in a few words a person can
// act on ("the settings file is a link of another user's").
struct WriteResult {
  bool kept = true;
  std::string why;

  static WriteResult Kept() { return {}; }
  static WriteResult NotKept(std::string why) { return {false, std::move(why)}; }
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::string> Get(std::string_view app, std::string_view section,
                                         std::string_view key) = 0;
  // A store that cannot be written keeps going; the value is simply not kept, and
  // the result says why for a caller that tells the user.
  virtual WriteResult Set(std::string_view app, std::string_view section, std::string_view key,
                          std::string_view text) = 0;
  // The writes in their order as one change: a store that can replace its content at
  // once lands all of them or none. By default they are made one after another,
  // up to the first that is not kept.
  virtual WriteResult SetAll(std::string_view app, std::string_view section,
                             std::span<const StoreWrite> writes) {
    for (const StoreWrite& w : writes) {
      WriteResult r = Set(app, section, w.key, w.text);
      if (!r.kept) return r;
    }
    return WriteResult::Kept();
  }
  // A write that is worth no wait (putting back a default over an invalid text):
  // a store shared with other writers drops it while another one writes.
  virtual void SetIfFree(std::string_view app, std::string_view section, std::string_view key,
                         std::string_view text) {
    Set(app, section, key, text);
  }
};

}  // namespace orvi
