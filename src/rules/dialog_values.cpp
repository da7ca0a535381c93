// SPDX-License-Identifier: MIT
#include "rules/dialog_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/selection.h"
#include "settings/settings.h"

namespace orvi {

namespace {

// The number a text begins with, to the nearest whole number (halves to even) and
// kept within [lo, hi]; the stored texts were checked on reading, so the limits
// only guard against a store that was not.
int WholeNumber(std::string_view text, int lo, int hi) {
  const double n = std::nearbyint(LeadingNumber(text));
  // Written as a negation so that a NaN, which fails every comparison, also ends at lo and never
  // reaches the cast, where it would be undefined.
  if (!(n >= lo)) return lo;
  if (n > hi) return hi;
  return static_cast<int>(n);
}

}  // namespace

int SpeedFromText(std::string_view text) {
  return WholeNumber(text, kSpeedBar.lowest, kSpeedBar.highest);
}

int CheckFromText(std::string_view text) {
  // ReadDialogValues uses this for Connected too, so both settings need the same control range.
  const ControlRange& box = FactsOf(SettingKey::Background).control;
  return WholeNumber(text, box.lowest, box.highest);
}

ClearChoice ClearChoiceFromText(std::string_view text) {
  ClearChoice choice;
  const double n = std::nearbyint(LeadingNumber(text));
  // The test is on the rounded number: 0.5 rounds to 0 and means never, while -3 does not and is
  // raised to the bar's lowest count below.
  if (text == "000" || n == 0) {
    choice.never = true;
    return choice;
  }
  choice.count = WholeNumber(text, kCountBar.lowest, kCountBar.highest);
  return choice;
}

int VarietyPositionFromText(std::string_view text) {
  // The 1 comes off before the rounding, which matters for halves: 2.5 becomes 1.5 and then
  // position 2, where rounding first would give position 1.
  const double n = std::nearbyint(LeadingNumber(text) - 1);
  if (!(n >= 0)) return 0;
  // The limit is applied while the number is still a double, because casting one too large for an
  // int is undefined.
  return static_cast<int>(std::min(n, static_cast<double>(kRandomVarietyPosition)));
}

StyleChoice StyleForVariety(int position, RandomSource& random) {
  if (position == kRandomVarietyPosition) {
    return {DrawRandomStyle(random), true};
  }
  // The position is not checked here; callers pass 0 or more. Position 2 gives style 3.
  return {position + 1, false};
}

// On a bar from 10 to 100 in steps of 10, 30 is at position 7, and 57 is 4.3 steps down, so
// position 4, which ValueAt reads as 60. A value of 500 gives -40 steps and is kept at position 0.
int LevelScale::PositionOf(int value) const {
  const double steps = std::nearbyint(static_cast<double>(highest - value) / unit);
  return static_cast<int>(std::clamp(steps, 0.0, static_cast<double>(Last())));
}

int LevelScale::ValueAt(int position) const {
  // When the unit does not divide the range, Last() rounds down and the lowest value is out of
  // reach: 1 to 10 in fours offers 10, 6 and 2.
  return highest - std::clamp(position, 0, Last()) * unit;
}

std::optional<int> SpeedForKey(int keyCode) {
  // The digits have consecutive character codes, so the difference from '0' is the speed: '7'
  // gives 7.
  if (keyCode > '0' && keyCode <= '9') return keyCode - '0';
  return std::nullopt;
}

DialogValues ReadDialogValues(SettingsAccess& settings) {
  DialogValues v;
  v.speed = SpeedFromText(settings.ReadSetting(SettingKey::Speed));
  v.blackBackground = CheckFromText(settings.ReadSetting(SettingKey::Background)) == 1;
  v.connectedLines = CheckFromText(settings.ReadSetting(SettingKey::Connected)) == 1;
  v.clear = ClearChoiceFromText(settings.ReadSetting(SettingKey::ClearFreq));
  v.variety = VarietyPositionFromText(settings.ReadSetting(SettingKey::Style));
  return v;
}

// Style is stored from the list position, not from the style drawn for the preview, so a choice of
// Random is kept as Random. The added 1 undoes the subtraction in VarietyPositionFromText.
WriteResult SaveDialogChoices(SettingsAccess& settings, const DialogChoices& c) {
  // One change of the store: a store that can write them together never keeps
  // some of the five and not the others.
  const SettingsAccess::Write writes[] = {
      {SettingKey::Speed, WholeText(c.speed)},
      {SettingKey::Connected, WholeText(c.connectedLines ? 1 : 0)},
      {SettingKey::ClearFreq, ClearFreqText(c.clearAfter)},
      {SettingKey::Background, WholeText(c.blackBackground ? 1 : 0)},
      {SettingKey::Style, WholeText(c.variety + 1)},
  };
  return settings.WriteSettings(writes, kDialogSectionName);
}

std::string NotSavedMessage(const WriteResult& result) {
  return "Your choices could not be saved: " + result.why +
         ".\n\nTry OK again, or Cancel to keep the settings saved before.";
}

std::string WholeText(int value) { return std::to_string(value); }

std::string CountLabelText(int count) { return WholeText(count) + " "; }

std::string ClearFreqText(int clearAfter) {
  char buf[16];
  // The format pads but never cuts: 0 gives "000", 30 gives "030" and 1000 keeps its four digits.
  // The buffer has room for any 32-bit value with its sign.
  std::snprintf(buf, sizeof buf, "%03d", clearAfter);
  return buf;
}

}  // namespace orvi
