// SPDX-License-Identifier: MIT
#include "rules/dialog_model.h"

#include <cstdint>

#include "engine/selection.h"

namespace orvi {

namespace {

// Takes a control's new value; false when it held that value already, and the
// event is no change.
template <typename T>
bool Takes(T& held, T value) {
  if (held == value) return false;
  held = value;
  return true;
}

}  // namespace

DialogModel::DialogModel(DialogControls& controls, ModuleState& state, RandomSource& random)
    : controls_(controls), state_(state), random_(random) {
  // DialogValues starts variety at 1, so without this a stored position 1 would equal the held
  // value: VarietyChosen would return early and leave CurrentStyle and RandomStyle unset.
  values_.variety = -1;
}

// A stored speed or check value equal to the model's initial one makes no Show call and writes no
// module state, so the controls and the state must start out at the defaults of DialogValues.
void DialogModel::Load(SettingsAccess& settings) {
  const DialogValues stored = ReadDialogValues(settings);
  SpeedChanged(stored.speed);
  BlackBackgroundChanged(stored.blackBackground);
  ConnectedChanged(stored.connectedLines);
  if (stored.clear.never) {
    // The stored count is not passed on here: ShowCountValue would write it to ClearAfter over the
    // 0 that stands for never.
    NeverChosen(true);
  } else {
    CountChanged(stored.clear.count);
    // Also when the bar already stood there and raised no change.
    ShowCountValue(values_.clear.count);
  }
  VarietyChosen(stored.variety);
}

void DialogModel::SpeedChanged(int speed) {
  // The trip through the scale keeps the speed on the bar and on one of its steps. It comes before
  // the comparison, so a value past an end counts as that end and is no change when the bar
  // already stands there.
  speed = kSpeedScale.ValueAt(kSpeedScale.PositionOf(speed));
  if (!Takes(values_.speed, speed)) return;
  controls_.ShowSpeed(speed);
  controls_.ShowSpeedLabel(WholeText(speed));
  state_.FigureDelay = DelayForSpeed(speed);
}

void DialogModel::SpeedKey(int keyCode) {
  if (const auto speed = SpeedForKey(keyCode)) SpeedChanged(*speed);
}

void DialogModel::CountChanged(int count) {
  count = kCountScale.ValueAt(kCountScale.PositionOf(count));
  if (!Takes(values_.clear.count, count)) return;
  controls_.ShowCount(count);
  ShowCountValue(count);
}

// Writes ClearAfter without looking at the never choice, so it must run only while an interval is
// selected; NeverChosen disables the count bar for that reason.
void DialogModel::ShowCountValue(int count) {
  controls_.ShowCountLabel(CountLabelText(count));
  state_.ClearAfter = static_cast<std::int16_t>(count);
}

void DialogModel::NeverChosen(bool never) {
  if (!Takes(values_.clear.never, never)) return;
  controls_.ShowNever(never);
  controls_.EnableCount(!never);
  // The count outlives a switch to never: with a count of 30, never sets ClearAfter to 0 and going
  // back to the interval sets it to 30 again.
  state_.ClearAfter = static_cast<std::int16_t>(never ? 0 : values_.clear.count);
  controls_.ClearPreview();
}

void DialogModel::ConnectedChanged(bool connected) {
  if (!Takes(values_.connectedLines, connected)) return;
  controls_.ShowConnected(connected);
  state_.ConnectedLines = connected;
  controls_.ClearPreview();
}

void DialogModel::BlackBackgroundChanged(bool black) {
  if (!Takes(values_.blackBackground, black)) return;
  controls_.ShowBlackBackground(black);
  state_.BlackBackground = black;
  // Each real change away from black draws a new colour; a repeated event has already returned
  // above and so cannot recolour the preview.
  controls_.SetPreviewBackColor(black ? Color{0} : RandomColor(random_).color);
  controls_.ClearPreview();
}

void DialogModel::VarietyChosen(int position) {
  if (!Takes(values_.variety, position)) return;
  controls_.ShowVariety(position);
  // StyleForVariety adds 1 to the position, so -1 would become style 0, outside 1 to 4. The module
  // state keeps its style instead.
  if (position < 0) return;
  const StyleChoice choice = StyleForVariety(position, random_);
  state_.CurrentStyle = choice.currentStyle;
  state_.RandomStyle = choice.randomStyle;
  controls_.ClearPreview();
}

void DialogModel::BarFocus(DialogBar bar, bool focused) { controls_.HighlightLabel(bar, focused); }

// Expects Load to have run, since the variety of -1 held before it would be stored as 0.
WriteResult DialogModel::Save(SettingsAccess& settings) const {
  DialogChoices choices;
  choices.speed = values_.speed;
  choices.connectedLines = values_.connectedLines;
  // What the preview runs with: 0 for never.
  choices.clearAfter = state_.ClearAfter;
  choices.blackBackground = values_.blackBackground;
  choices.variety = values_.variety;
  return SaveDialogChoices(settings, choices);
}

std::string WidestSpeedLabel() { return WholeText(kSpeedBar.highest); }

std::string WidestCountLabel() { return CountLabelText(kCountBar.highest); }

}  // namespace orvi
