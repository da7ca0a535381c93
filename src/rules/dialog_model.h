// SPDX-License-Identifier: MIT
// The settings dialog's controls as one model for every host: the values they
// show, and what a change of one does to the others, to the module state and to
// the preview. A host binds its controls' events to the model and does what the
// model asks of it through DialogControls; the model never sees a window.
#pragma once

#include <string>
#include <string_view>

#include "engine/random.h"
#include "engine/types.h"
#include "rules/dialog_values.h"
#include "settings/module_state.h"
#include "settings/settings.h"

namespace orvi {

// The two level bars, each with the label that shows its value.
enum class DialogBar { Speed, Count };

// What the model asks of a host's controls. The Show calls move a control to the
// model's value; a control that raises its event on such a change hands the
// value back, and the model takes it as no change.
class DialogControls {
 public:
  virtual ~DialogControls() = default;
  virtual void ShowSpeed(int speed) = 0;                   // SpeedScrl
  virtual void ShowSpeedLabel(std::string_view text) = 0;  // SpeedLbl
  virtual void ShowCount(int count) = 0;                   // LinesScrl
  virtual void ShowCountLabel(std::string_view text) = 0;  // LinesLbl
  virtual void ShowNever(bool never) = 0;                  // ClrNever selected, else ClrInterval
  virtual void EnableCount(bool enabled) = 0;              // LinesLbl and LinesScrl
  virtual void ShowConnected(bool connected) = 0;          // ConnectOpt
  virtual void ShowBlackBackground(bool black) = 0;        // BackOpt
  virtual void ShowVariety(int position) = 0;              // CompList
  // A bar's label in the highlight colours while the bar has the focus.
  virtual void HighlightLabel(DialogBar bar, bool highlighted) = 0;
  virtual void SetPreviewBackColor(Color color) = 0;  // PreviewPic
  virtual void ClearPreview() = 0;                    // PreviewPic's Cls
};

class DialogModel {
 public:
  // state is the module state the preview's engine reads; random draws the
  // background colour and the style for Random.
  DialogModel(DialogControls& controls, ModuleState& state, RandomSource& random);

  // The controls' values: their initial ones until the load, with no variety
  // chosen, so that the load's choice always counts as a change.
  const DialogValues& values() const { return values_; }

  // The load: reads the five settings in this order (each repaired in the store
  // if it is not valid) and sets the controls to them, with the events that
  // follow; the count label shows the count also when the bar stood there.
  void Load(SettingsAccess& settings);

  // The controls' events, from the user or from code: each acts only when the
  // value changes.
  void SpeedChanged(int speed);  // kept on the bar
  // A character typed in the speed bar: the digits 1 to 9 set that speed.
  void SpeedKey(int keyCode);
  void CountChanged(int count);  // kept on the bar
  // ClrNever (true) or ClrInterval (false) selected.
  void NeverChosen(bool never);
  void ConnectedChanged(bool connected);
  void BlackBackgroundChanged(bool black);
  void VarietyChosen(int position);  // -1: none
  void BarFocus(DialogBar bar, bool focused);

  // OK: stores the choices. A result not kept leaves the dialog open with them
  // (NotSavedMessage says why); Cancel stores nothing and needs no call.
  WriteResult Save(SettingsAccess& settings) const;

 private:
  void ShowCountValue(int count);

  DialogControls& controls_;
  ModuleState& state_;
  RandomSource& random_;
  DialogValues values_;
};

// The widest text each value label shows, for the room it needs: the largest
// values of the settings table, written as the labels write them.
std::string WidestSpeedLabel();
std::string WidestCountLabel();

}  // namespace orvi
