// SPDX-License-Identifier: MIT
// A settings store held in memory, for tools and tests.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "settings/store.h"

namespace orvi {

class MemoryStore final : public SettingsStore {
 public:
  std::optional<std::string> Get(std::string_view app, std::string_view section,
                                 std::string_view key) override;
  WriteResult Set(std::string_view app, std::string_view section, std::string_view key,
                  std::string_view text) override;

 private:
  using Address = std::tuple<std::string, std::string, std::string>;  // folded names
  std::map<Address, std::string> values_;
};

}  // namespace orvi
