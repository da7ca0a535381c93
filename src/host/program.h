// SPDX-License-Identifier: MIT
// The program's services for its engine runs, wired in one place: the platform,
// the user's settings file, the module state, the generator and the curve's
// control points. One instance for the program.
#pragma once

#include "engine/engine.h"
#include "figures/figure_table.h"
#include "toolkit/qt_platform.h"
#include "posix/settings_file.h"

namespace orvi {

struct Program {
  QtEnginePlatform platform;
  SettingsFile file;
  ModuleState state{};
  Mt64Random random{platform.ClockSeed()};
  CurveControls curve{};

  // The engine's services over this store (the user's file, or a wrapper of it).
  EngineServices Services(SettingsStore& store) {
    return EngineServices{platform, store, state, random, curve, StandardFigures()};
  }
  EngineServices Services() { return Services(file); }
};

}  // namespace orvi
