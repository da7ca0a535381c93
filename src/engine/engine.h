// SPDX-License-Identifier: MIT
// RunDrawing: the figure loop on one surface, returning when its window is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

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

// Pens and sizes are divided by this: 1 full screen, 3 in the previews.
inline constexpr std::int16_t kFullScreenDivisor = 1;
inline constexpr std::int16_t kPreviewDivisor = 3;

RunSummary RunDrawing(Surface& surface, std::int16_t scaleDivisor, EngineServices& services);

// The engine's reading of the five settings into the module state, in its order.
// paintBackground runs where a random background is due (between Background and
// Connected); it is given nothing to do when only the settings are wanted.
void LoadModuleState(SettingsAccess& settings, ModuleState& state, RandomSource& random,
                     const std::function<void()>& paintBackground);

}  // namespace orvi
