// SPDX-License-Identifier: MIT
// The settings dialog's control values: read from the stored setting texts when
// it loads, and the texts its OK button writes back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/random.h"
#include "settings/settings.h"

namespace orvi {

inline constexpr ControlRange kSpeedBar = FactsOf(SettingKey::Speed).control;
inline constexpr ControlRange kCountBar = FactsOf(SettingKey::ClearFreq).control;
// The bars stand at the defaults until the stored settings are read.
inline constexpr int kInitialSpeed = DefaultNumber(SettingKey::Speed);
inline constexpr int kInitialCount = DefaultNumber(SettingKey::ClearFreq);
inline constexpr int kRandomVarietyPosition = kRandomStyle - 1;

// The speed bar's value for a Speed text.
int SpeedFromText(std::string_view text);
// A check box's value (0 or 1) for a Background or Connected text.
int CheckFromText(std::string_view text);

struct ClearChoice {
  bool never = false;
  int count = kInitialCount;  // the count bar's value; untouched when never
};
// "000", and any other text whose number rounds to 0, means never clearing: that
// is what the engine makes of them.
ClearChoice ClearChoiceFromText(std::string_view text);

// The style list position (0 to 4) for a Style text.
int VarietyPositionFromText(std::string_view text);

struct StyleChoice {
  std::int32_t currentStyle = 1;  // 1 to 4
  bool randomStyle = false;
};
// "Random" draws one of the four styles at once.
StyleChoice StyleForVariety(int position, RandomSource& random);

// A vertical bar used as a level: its larger values at the top, so the up arrow
// raises the value. A scroll bar counts its positions from the top, 0 to Last().
struct LevelScale {
  int lowest, highest, unit;
  int Last() const { return (highest - lowest) / unit; }
  // The position nearest a value, kept on the bar.
  int PositionOf(int value) const;
  int ValueAt(int position) const;
};
inline constexpr LevelScale kSpeedScale{kSpeedBar.lowest, kSpeedBar.highest, kSpeedBar.step};
inline constexpr LevelScale kCountScale{kCountBar.lowest, kCountBar.highest, kCountBar.step};
// The bars' large changes, in values.
inline constexpr int kSpeedPage = kSpeedBar.largeChange;
inline constexpr int kCountPage = kCountBar.largeChange;

// A key pressed in the speed bar: the digits 1 to 9 set that speed, other keys
// nothing (0 included). keyCode is the character's code.
std::optional<int> SpeedForKey(int keyCode);

// The controls as the stored settings give them when the dialog loads: the five
// keys read in this order, each repaired in the store if it is not valid.
struct DialogValues {
  int speed = kInitialSpeed;
  bool blackBackground = false;
  bool connectedLines = true;
  ClearChoice clear;
  int variety = 1;  // list position
};
DialogValues ReadDialogValues(SettingsAccess& settings);

// What OK stores: Speed, Connected, ClearFreq, Background and Style, in this
// order, under the dialog's spelling of the section. A result not kept means the
// dialog stays open with the choices, and says why.
struct DialogChoices {
  int speed = kInitialSpeed;
  bool connectedLines = true;
  int clearAfter = kInitialCount;  // the module state's, 0 for never
  bool blackBackground = false;
  int variety = 1;
};
WriteResult SaveDialogChoices(SettingsAccess& settings, const DialogChoices& choices);
// What the dialog says when OK could not keep the choices.
std::string NotSavedMessage(const WriteResult& result);

// A whole number as the dialog writes and shows it ("0" format).
std::string WholeText(int value);
// The count label: the number followed by one blank, so it clears the border.
std::string CountLabelText(int count);
// ClearFreq as stored: three digits with leading zeros, so never is "000".
std::string ClearFreqText(int clearAfter);

}  // namespace orvi
