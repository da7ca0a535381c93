// SPDX-License-Identifier: MIT
// Every fact about the five settings in one table: the stored key, its default
// and validity, the dialog's control, the hack's option and the style names. The
// settings rules, the dialog's values, the hack's options and their usage text
// take them from here, and a test holds the XScreenSaver description to them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace orvi {

enum class SettingKey { Speed, Background, Connected, ClearFreq, Style };

inline constexpr int kSettingCount = 5;

// The styles in list order; the position plus one is the stored style.
inline constexpr std::array<std::string_view, 5> kStyleNames = {"Eclectic", "Coherent", "Focused",
                                                                "Stylized", "Random"};
// The last style draws one of the others at random.
inline constexpr int kRandomStyle = static_cast<int>(kStyleNames.size());

// What a stored text must look like. A number is the decimal number a text
// begins with; a whole multiple is checked on the number rounded to nearest.
struct StoredRule {
  enum class Form {
    Digit,   // exactly one character, a digit from lowest to highest
    Flag,    // exactly "0" or "1"
    Number,  // a number from lowest to highest, rounded a multiple of `multiple`
  };
  Form form;
  double lowest = 0, highest = 0;
  int multiple = 1;
};

// The dialog's control for the setting: a level bar's ends, its small and large
// change; a check box runs 0 to 1; the style list runs over its positions.
struct ControlRange {
  int lowest, highest;
  int step = 1;
  int largeChange = 1;
};

// The hack's option: "--speed 5", or the pair "--black" / "--no-black".
struct HackOptionFacts {
  enum class Form { Number, Flag };
  std::string_view name;
  Form form;
  int lowest = 0, highest = 0;
  bool zeroMeansNever = false;  // 0 is taken as well, below lowest
  std::string_view help;        // one line of the usage text
};

struct SettingFacts {
  SettingKey key;
  std::string_view name;  // the store's key
  std::string_view defaultText;
  StoredRule stored;
  ControlRange control;
  HackOptionFacts option;
};

inline constexpr std::array<SettingFacts, kSettingCount> kSettingTable = {{
    {SettingKey::Speed,
     "Speed",
     "5",
     {StoredRule::Form::Digit, 1, 9},
     {1, 9},
     {"speed", HackOptionFacts::Form::Number, 1, 9, false, "draw speed, 1 slowest to 9 fastest"}},
    {SettingKey::Background,
     "Background",
     "0",
     {StoredRule::Form::Flag, 0, 1},
     {0, 1},
     {"black", HackOptionFacts::Form::Flag, 0, 1, false,
      "a black background, or a random colour each clear"}},
    {SettingKey::Connected,
     "Connected",
     "1",
     {StoredRule::Form::Flag, 0, 1},
     {0, 1},
     {"connected", HackOptionFacts::Form::Flag, 0, 1, false,
      "each figure starts where the one before ended"}},
    {SettingKey::ClearFreq,
     "ClearFreq",
     "60",
     {StoredRule::Form::Number, 0, 320, 10},
     {10, 320, 10, 100},
     {"clear", HackOptionFacts::Form::Number, 10, 320, true,
      "clear the screen after this many figures, 0 never"}},
    {SettingKey::Style,
     "Style",
     "2",
     {StoredRule::Form::Number, 1, kRandomStyle},
     {0, kRandomStyle - 1},
     {"style", HackOptionFacts::Form::Number, 1, kRandomStyle, false, "the variety of figures:"}},
}};

constexpr const SettingFacts& FactsOf(SettingKey key) {
  return kSettingTable[static_cast<std::size_t>(key)];
}

// The default text as a number (every default is a plain whole number).
constexpr int DefaultNumber(SettingKey key) {
  int n = 0;
  for (const char c : FactsOf(key).defaultText) n = n * 10 + (c - '0');
  return n;
}

constexpr bool TableFollowsTheKeys() {
  for (std::size_t i = 0; i < kSettingTable.size(); ++i) {
    if (static_cast<std::size_t>(kSettingTable[i].key) != i) return false;
  }
  return true;
}
static_assert(TableFollowsTheKeys(), "kSettingTable lists the keys in the order of SettingKey");

}  // namespace orvi
