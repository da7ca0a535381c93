// SPDX-License-Identifier: MIT
// The five stored settings: reading them with their repair, writing them.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "settings/setting_table.h"
#include "settings/store.h"

namespace orvi {

inline constexpr std::string_view kAppName = "Quilmor";
inline constexpr std::string_view kSectionName = "Orvi";
// The dialog writes under this spelling; it names the same section.
inline constexpr std::string_view kDialogSectionName = "orvi";

std::string_view KeyName(SettingKey key);
std::string_view DefaultText(SettingKey key);
bool IsValidText(SettingKey key, std::string_view text);

// The decimal number a text begins with: leading blanks skipped, an optional sign,
// digits with an optional fraction; 0 when there is none. A number too large for a
// double comes back as +/- infinity, which is simply far out of every range.
double LeadingNumber(std::string_view text);

// Reads settings of the application's section and repairs what it finds invalid.
class SettingsAccess {
 public:
  // Called after every repair write (a trace reports them).
  using WriteObserver = std::function<void(std::string_view key, std::string_view text)>;

  explicit SettingsAccess(SettingsStore& store, WriteObserver observer = {})
      : store_(store), observer_(std::move(observer)) {}

  // The key's text, or its default when missing; an invalid text is replaced by the
  // default in the store first. A missing key is not written. The repair is best
  // effort: it never waits for another writer of the store.
  std::string ReadSetting(SettingKey key);
  WriteResult WriteSetting(SettingKey key, std::string_view text,
                           std::string_view section = kSectionName);
  // Several keys in this order, as one change of the store.
  struct Write {
    SettingKey key;
    std::string text;
  };
  WriteResult WriteSettings(std::span<const Write> writes, std::string_view section = kSectionName);

 private:
  SettingsStore& store_;
  WriteObserver observer_;
};

}  // namespace orvi
