// SPDX-License-Identifier: MIT
#include "engine/engine.h"

#include <cmath>
#include <cstdlib>

#include "engine/symbol_glyphs.h"

namespace orvi {

// Runs the cycle that picks two points and a colour, draws one figure between them, waits, and
// clears the surface after a set number of figures. The settings are loaded once into the shared
// module state, which is then read again in each cycle, so handlers run by Yield or WaitForEvents
// can change style, delay or connection between figures. The figure context carries one figure's
// end point to the next. Losing the window, checked again after handlers have run, ends the loop.
void LoadModuleState(SettingsAccess& settings, ModuleState& state, RandomSource& random,
                     const std::function<void()>& paintBackground) {
  const std::string speed = settings.ReadSetting(SettingKey::Speed);
  state.FigureDelay = DelayForSpeed(static_cast<int>(LeadingNumber(speed)));

  state.BlackBackground = settings.ReadSetting(SettingKey::Background) == "1";
  if (!state.BlackBackground && paintBackground) paintBackground();

  state.ConnectedLines = settings.ReadSetting(SettingKey::Connected) == "1";

  state.ClearAfter = static_cast<std::int16_t>(
      std::nearbyint(LeadingNumber(settings.ReadSetting(SettingKey::ClearFreq))));

  const int style =
      static_cast<int>(std::nearbyint(LeadingNumber(settings.ReadSetting(SettingKey::Style))));
  if (style == kRandomStyle) {
    state.RandomStyle = true;
    state.CurrentStyle = DrawRandomStyle(random);
  } else {
    state.RandomStyle = false;
    state.CurrentStyle = style;
  }
}

// Needed before every figure because a figure may leave its own pen width behind, as
// ArrowheadTrail does.
void ResetSurfaceForFigure(Surface& surface, Color figureColor) {
  surface.SetDrawWidth(1);
  surface.SetDrawStyle(DrawStyle::Solid);
  surface.SetForeColor(figureColor);
  surface.SetFillStyle(FillStyle::Solid);
  surface.SetFillColor(figureColor);
}

namespace {

class Run {
 public:
  Run(Surface& surface, std::int16_t divisor, EngineServices& s)
      : surface_(surface), divisor_(divisor), s_(s), figureServices_{s.random, s.curve} {}

  RunSummary Go() {
    SetUp();
    for (;;) {
      if (!WindowExists()) break;
      const std::uint32_t tick = s_.platform.TickCount();
      ChooseFigure();
      DrawFigure();
      if (!Wait(tick)) break;
      s_.platform.Yield();
      figureCount_ += 1;
      // With ClearAfter at zero or below, the loop never clears the picture.
      if (s_.state.ClearAfter > 0 && figureCount_ >= s_.state.ClearAfter) {
        if (!Clear()) break;
      }
    }
    return {figureCount_, ctx_.toX, ctx_.toY};
  }

 private:
  void SetUp() {
    window_ = surface_.Hwnd();
    // Seeding comes before the settings load, which may already draw numbers for the background
    // and the random style.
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
    s_.platform.Yield();
    figureCount_ = 0;
    ctx_.toX = GridCoordinate(s_.random);
    ctx_.toY = GridCoordinate(s_.random);
  }

  bool WindowExists() { return s_.platform.IsWindow(window_); }

  void PaintRandomBackground() { surface_.SetBackColor(RandomColor(s_.random).color); }

  void Shuffle() {
    ShuffleSlotKinds(kinds_, s_.random);
    if (s_.observer) s_.observer->OnSlotKinds(kinds_);
  }

  void ChooseFigure() {
    if (s_.state.ConnectedLines) {
      ctx_.fromX = ctx_.toX;
      ctx_.fromY = ctx_.toY;
    } else {
      ctx_.fromX = GridCoordinate(s_.random);
      ctx_.fromY = GridCoordinate(s_.random);
    }
    // Redraws only while both offsets are under 10: from (100, 100), the point (105, 95) is
    // refused but (100, 110) passes. The path is thus at least 10 long, so figures can divide by
    // its distance.
    do {
      ctx_.toX = GridCoordinate(s_.random);
      ctx_.toY = GridCoordinate(s_.random);
    } while (std::abs(ctx_.fromX - ctx_.toX) < 10 && std::abs(ctx_.fromY - ctx_.toY) < 10);
    RandomFigureColor(ctx_, s_.random);
    ComputePathGeometry(ctx_);
  }

  void DrawFigure() {
    ResetSurfaceForFigure(surface_, ctx_.figureColor);
    // The style may have changed in a handler since the last figure.
    const int style = s_.state.CurrentStyle;
    // A style outside 1 to 4 falls back to the first row.
    const WeightRow& row =
        weights_[static_cast<std::size_t>(style >= 1 && style <= 4 ? style - 1 : 0)];
    // Weights belong to slots and the shuffle decides which kind sits in each, so the favoured
    // kinds can change with every clear.
    const int slot = PickSlot(row, s_.random);
    const int kind = kinds_[static_cast<std::size_t>(slot - 1)];
    if (s_.observer) s_.observer->OnFigure(slot, kind, ctx_);
    s_.figures[static_cast<std::size_t>(kind - 1)](surface_, ctx_, divisor_, figureServices_);
  }

  // False when the window went away while waiting.
  bool Wait(std::uint32_t tick) {
    const std::int32_t delay = s_.state.FigureDelay;
    if (s_.observer) s_.observer->OnWait(delay);
    // A negative delay counts as none. The value is fixed here, so a delay changed during the wait
    // applies from the next figure.
    const std::uint32_t wanted = delay > 0 ? static_cast<std::uint32_t>(delay) : 0u;
    for (;;) {
      // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 0x10 it gives 32.
      const std::uint32_t elapsed = s_.platform.TickCount() - tick;  // modulo 2^32
      if (!WindowExists()) return false;
      if (elapsed >= wanted) return true;
      // An event can end this early, so the loop then asks only for the remainder.
      s_.platform.WaitForEvents(wanted - elapsed);
    }
  }

  // False when the window is gone.
  bool Clear() {
    s_.platform.Yield();
    // A handler run by the yield may have closed the window.
    if (!WindowExists()) return false;
    surface_.Cls();
    if (!s_.state.BlackBackground) PaintRandomBackground();
    figureCount_ = 0;
    ctx_.toX = GridCoordinate(s_.random);
    ctx_.toY = GridCoordinate(s_.random);
    Shuffle();
    if (s_.state.RandomStyle) {
      s_.state.CurrentStyle = DrawRandomStyle(s_.random);
    }
    return true;
  }

  Surface& surface_;
  std::int16_t divisor_;
  EngineServices& s_;
  FigureServices figureServices_;
  FigureContext ctx_{};
  StyleWeightTable weights_{};
  SlotKindTable kinds_{};
  WindowHandle window_ = 0;
  double figureCount_ = 0;
};

}  // namespace

RunSummary RunDrawing(Surface& surface, std::int16_t scaleDivisor, EngineServices& services) {
  return Run(surface, scaleDivisor, services).Go();
}

}  // namespace orvi
