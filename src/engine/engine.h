// SPDX-License-Identifier: MIT
// Drawing: the figure loop on one surface, run a step at a time by its host's event loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/divisor.h"
#include "engine/figure.h"
#include "engine/platform.h"
#include "engine/selection.h"
#include "settings/module_state.h"
#include "settings/settings.h"

namespace orvi {

// Hooks for tools that report what the engine decides; every default does nothing.
class EngineObserver {
 public:
  virtual ~EngineObserver() = default;
  virtual void OnStoreWrite(std::string_view /*key*/, std::string_view /*text*/) {}
  virtual void OnSlotKinds(const SlotKindTable& /*kinds*/) {}
  virtual void OnFigure(int /*slot*/, int /*kind*/, const FigureContext& /*ctx*/) {}
  virtual void OnWait(std::int32_t /*delayMs*/) {}
};

struct EngineServices {
  EnginePlatform& platform;
  SettingsStore& store;
  ModuleState& state;
  RandomSource& random;
  CurveControls& curve;
  const FigureTable& figures;
  EngineObserver* observer = nullptr;
};

struct RunSummary {
  double figureCount = 0;  // figures since the start or the last clear
  std::int16_t toX = 0, toY = 0;
};

// The pen and fill every figure starts from, set in this order.
void ResetSurfaceForFigure(Surface& surface, Color figureColor);

// What a step leaves the host to do: call the next step once delayMs have passed since
// startTick (on the platform's clock, modulo 2^32), or stop when the window is gone.
struct StepResult {
  bool windowGone = false;
  std::uint32_t startTick = 0;
  std::uint32_t delayMs = 0;

  // Milliseconds left until the next step is due; 0 when it is due now.
  std::uint32_t RemainingMs(std::uint32_t now) const {
    const std::uint32_t elapsed = now - startTick;  // modulo 2^32
    return elapsed >= delayMs ? 0u : delayMs - elapsed;
  }
};

// One surface's endless run of figures. The host calls Start once, then Step whenever the
// last step's result says it is due, from its own event loop; between steps the host
// handles its events, shows what the step touched, and stops stepping once the window
// is gone. All of the run's state lives here.
class Drawing {
 public:
  Drawing(Surface& surface, std::int16_t scaleDivisor, EngineServices& services);

  // Seeds the random source, reads the settings (repairing what needs it), paints the
  // background when due, shuffles the kinds, sets the scale and the font, and takes the
  // first point. Draws no figure.
  void Start();

  // Draws what the next figure needs: the clear when one is due, then the figure. The
  // figure before it counts as complete: its time has passed when the host calls.
  StepResult Step();

  // Whether the next step begins with a clear.
  bool ClearIsDue() const;

  RunSummary Summary() const { return {figureCount_, ctx_.toX, ctx_.toY}; }

  // Whether the surface's window still exists, as the platform says.
  bool WindowExists();

 private:
  void PaintRandomBackground();
  void Shuffle();
  void ChooseFigure();
  void DrawFigure();
  void Clear();
  double CompletedFigures() const { return figureCount_ + (figurePending_ ? 1 : 0); }

  Surface& surface_;
  std::int16_t divisor_;
  EngineServices& s_;
  FigureServices figureServices_;
  FigureContext ctx_{};
  StyleWeightTable weights_{};
  SlotKindTable kinds_{};
  WindowHandle window_ = 0;
  double figureCount_ = 0;
  bool figurePending_ = false;  // a figure was drawn and the step after it has not come
};

// The engine's reading of the five settings into the module state, in its order.
// paintBackground runs where a random background is due (between Background and
// Connected); it is given nothing to do when only the settings are wanted.
void LoadModuleState(SettingsAccess& settings, ModuleState& state, RandomSource& random,
                     const std::function<void()>& paintBackground);

}  // namespace orvi
