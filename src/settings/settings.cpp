// SPDX-License-Identifier: MIT
#include "settings/settings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/decimal.h"

namespace orvi {

// The rules in kSettingTable decide what a stored text may be. ReadSetting gets a text from the
// store, IsValidText judges it, mostly through LeadingNumber, and the default stands in for a
// missing or invalid one. The write methods pass texts on without checking them, and the observer
// hears of each write whether or not the store kept it.
std::string_view KeyName(SettingKey key) { return FactsOf(key).name; }

std::string_view DefaultText(SettingKey key) { return FactsOf(key).defaultText; }

// Scans by hand to find where the number stops: "60abc" gives 60, "1.5.2" gives 1.5, "1e3" gives
// 1, and "-." has no digits and gives 0.
double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digitsStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  std::size_t digits = i - digitsStart;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fracStart = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    digits += i - fracStart;
  }
  if (digits == 0) return 0.0;

  std::string_view number = text.substr(start, i - start);
  const bool negative = number.front() == '-';
  if (number.front() == '+' || negative) number.remove_prefix(1);
  double value = 0.0;
  const std::errc ec = ParseDecimal(number, false, value);
  // A nonzero digit before the point means too large. Without a point, find returns npos, which is
  // above any index, so a long whole number also becomes infinity.
  if (ec == std::errc::result_out_of_range) {
    // Either far too large or a vanishing fraction; only the first matters here.
    value = (number.find_first_of("123456789") < number.find('.'))
                ? std::numeric_limits<double>::infinity()
                : 0.0;
  } else if (ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

bool IsValidText(SettingKey key, std::string_view text) {
  const StoredRule& rule = FactsOf(key).stored;
  switch (rule.form) {
    case StoredRule::Form::Digit: {
      // A single character that is no digit reads as 0, which is below the lowest digit allowed
      // for Speed.
      const double n = text.size() == 1 ? LeadingNumber(text) : 0.0;
      return n >= rule.lowest && n <= rule.highest;
    }
    case StoredRule::Form::Flag:
      return text == "0" || text == "1";
    case StoredRule::Form::Number: {
      const double n = LeadingNumber(text);
      if (!(n >= rule.lowest && n <= rule.highest)) return false;
      // The range is tested before rounding: for ClearFreq "59.7" rounds to 60 and passes, "64"
      // leaves 4 and fails, and "320.4" is already out of range.
      return std::fmod(std::nearbyint(n), static_cast<double>(rule.multiple)) == 0.0;
    }
  }
  return false;
}

std::string SettingsAccess::ReadSetting(SettingKey key) {
  std::optional<std::string> text = store_.Get(kAppName, kSectionName, KeyName(key));
  if (!text) return std::string(DefaultText(key));
  if (!IsValidText(key, *text)) {
    // The result is not looked at: the caller gets the default even when the store drops the
    // repair.
    store_.SetIfFree(kAppName, kSectionName, KeyName(key), DefaultText(key));
    if (observer_) observer_(KeyName(key), DefaultText(key));
    return std::string(DefaultText(key));
  }
  return *text;
}

WriteResult SettingsAccess::WriteSetting(SettingKey key, std::string_view text,
                                         std::string_view section) {
  WriteResult result = store_.Set(kAppName, section, KeyName(key), text);
  if (observer_) observer_(KeyName(key), text);
  return result;
}

WriteResult SettingsAccess::WriteSettings(std::span<const Write> writes, std::string_view section) {
  std::vector<StoreWrite> change;
  change.reserve(writes.size());
  // These entries only view the texts in writes, which outlive the SetAll call.
  for (const Write& w : writes) change.push_back({KeyName(w.key), w.text});
  WriteResult result = store_.SetAll(kAppName, section, change);
  if (observer_) {
    for (const Write& w : writes) observer_(KeyName(w.key), w.text);
  }
  return result;
}

}  // namespace orvi
