// SPDX-License-Identifier: MIT
#include "engine/engine.h"

#include <cmath>
#include <cstdlib>

#include "engine/symbol_glyphs.h"

namespace orvi {

// Runs one surface's endless run of figures. Start seeds the random source before anything draws
// from it, loads the settings and takes a first point; each Step then settles the figure before
// it, clears when that is due, and chooses and draws the next. The end point in ctx_ carries over,
// so that a connected figure begins where the last one left off. Settings, kinds, points and
// colours share one random source, so the order of the calls decides what a seed produces.
void LoadModuleState(SettingsAccess& settings, ModuleState& state, RandomSource& random,
                     const std::function<void()>& paintBackground) {
  const std::string speed = settings.ReadSetting(SettingKey::Speed);
  // The cast drops a fraction, while ClearFreq and Style below round to nearest: 2.9 counts as 2
  // here and as 3 there.
  state.FigureDelay = DelayForSpeed(static_cast<int>(LeadingNumber(speed)));

  state.BlackBackground = settings.ReadSetting(SettingKey::Background) == "1";
  if (!state.BlackBackground && paintBackground) paintBackground();

  state.ConnectedLines = settings.ReadSetting(SettingKey::Connected) == "1";

  state.ClearAfter = static_cast<std::int16_t>(
      std::nearbyint(LeadingNumber(settings.ReadSetting(SettingKey::ClearFreq))));

  const int style =
      static_cast<int>(std::nearbyint(LeadingNumber(settings.ReadSetting(SettingKey::Style))));
  if (style == kRandomStyle) {
    // Remembered beside the drawn style, because Clear draws a new one only while this is set.
    state.RandomStyle = true;
    state.CurrentStyle = DrawRandomStyle(random);
  } else {
    state.RandomStyle = false;
    state.CurrentStyle = style;
  }
}

void ResetSurfaceForFigure(Surface& surface, Color figureColor) {
  surface.SetDrawWidth(1);
  surface.SetDrawStyle(DrawStyle::Solid);
  surface.SetForeColor(figureColor);
  surface.SetFillStyle(FillStyle::Solid);
  surface.SetFillColor(figureColor);
}

Drawing::Drawing(Surface& surface, std::int16_t divisor, EngineServices& s)
    : surface_(surface), divisor_(divisor), s_(s), figureServices_{s.random, s.curve} {}

void Drawing::Start() {
  window_ = surface_.Hwnd();
  s_.random.Seed(s_.platform.ClockSeed());
  SettingsAccess settings(s_.store, [this](std::string_view key, std::string_view text) {
    if (s_.observer) s_.observer->OnStoreWrite(key, text);
  });
  LoadModuleState(settings, s_.state, s_.random, [this] { PaintRandomBackground(); });
  weights_ = StyleWeights();
  for (int k = 0; k < kSlotCount; ++k) kinds_[k] = static_cast<std::int16_t>(k + 1);
  Shuffle();
  surface_.SetScaleWidth(475);
  surface_.SetScaleHeight(475);
  surface_.SetFontName(kSymbolFaceName);
  figureCount_ = 0;
  figurePending_ = false;
  // No figure ends here: this is where the first one begins if lines are connected.
  ctx_.toX = GridCoordinate(s_.random);
  ctx_.toY = GridCoordinate(s_.random);
}

bool Drawing::ClearIsDue() const {
  // With ClearAfter 3, two counted figures and one pending make 3, so the fourth step clears
  // first. Zero or less turns clearing off.
  return s_.state.ClearAfter > 0 && CompletedFigures() >= s_.state.ClearAfter;
}

StepResult Drawing::Step() {
  const bool clear = ClearIsDue();
  // The pending figure is added before its flag drops; the other way round it would never be
  // counted.
  figureCount_ = CompletedFigures();
  figurePending_ = false;
  if (!WindowExists()) return {.windowGone = true};
  if (clear) Clear();

  // Taken before drawing, so that the drawing time is part of the delay: 120 ms of drawing leaves
  // 380 of 500.
  const std::uint32_t tick = s_.platform.TickCount();
  ChooseFigure();
  DrawFigure();
  figurePending_ = true;
  // The delay as it stands once the figure is drawn: a handler may change it between
  // steps, and the change counts from the next figure on.
  const std::int32_t delay = s_.state.FigureDelay;
  if (s_.observer) s_.observer->OnWait(delay);
  return {.startTick = tick, .delayMs = delay > 0 ? static_cast<std::uint32_t>(delay) : 0u};
}

bool Drawing::WindowExists() { return s_.platform.IsWindow(window_); }

void Drawing::PaintRandomBackground() { surface_.SetBackColor(RandomColor(s_.random).color); }

void Drawing::Shuffle() {
  ShuffleSlotKinds(kinds_, s_.random);
  if (s_.observer) s_.observer->OnSlotKinds(kinds_);
}

void Drawing::ChooseFigure() {
  if (s_.state.ConnectedLines) {
    ctx_.fromX = ctx_.toX;
    ctx_.fromY = ctx_.toY;
  } else {
    ctx_.fromX = GridCoordinate(s_.random);
    ctx_.fromY = GridCoordinate(s_.random);
  }
  // Draws again until the points lie at least 10 apart on one axis: offsets of 5 and 8 are
  // refused, 5 and 10 pass.
  do {
    ctx_.toX = GridCoordinate(s_.random);
    ctx_.toY = GridCoordinate(s_.random);
  } while (std::abs(ctx_.fromX - ctx_.toX) < 10 && std::abs(ctx_.fromY - ctx_.toY) < 10);
  RandomFigureColor(ctx_, s_.random);
  ComputePathGeometry(ctx_);
}

void Drawing::DrawFigure() {
  ResetSurfaceForFigure(surface_, ctx_.figureColor);
  // The style may have changed in a handler since the last figure.
  const int style = s_.state.CurrentStyle;
  // A style outside 1 to 4 takes the first row, which keeps the index within the table.
  const WeightRow& row =
      weights_[static_cast<std::size_t>(style >= 1 && style <= 4 ? style - 1 : 0)];
  const int slot = PickSlot(row, s_.random);
  // Slots and kinds both count from 1: if slot 3 holds kind 7, entry 6 of the figure table draws.
  const int kind = kinds_[static_cast<std::size_t>(slot - 1)];
  if (s_.observer) s_.observer->OnFigure(slot, kind, ctx_);
  s_.figures[static_cast<std::size_t>(kind - 1)](surface_, ctx_, divisor_, figureServices_);
}

void Drawing::Clear() {
  surface_.Cls();
  if (!s_.state.BlackBackground) PaintRandomBackground();
  figureCount_ = 0;
  // A fresh point, so that a connected figure does not continue from the erased picture.
  ctx_.toX = GridCoordinate(s_.random);
  ctx_.toY = GridCoordinate(s_.random);
  Shuffle();
  if (s_.state.RandomStyle) {
    s_.state.CurrentStyle = DrawRandomStyle(s_.random);
  }
}

}  // namespace orvi
