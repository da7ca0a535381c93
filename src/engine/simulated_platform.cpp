// SPDX-License-Identifier: MIT
#include "engine/simulated_platform.h"

namespace orvi {

void SimulatedPlatform::Yield() {
  if (onYield_) onYield_();
  if (started_ >= figures_) open_ = false;
}

RunSummary RunSimulated(Surface& surface, std::int16_t scaleDivisor, EngineServices& services,
                        SimulatedPlatform& platform) {
  Drawing drawing(surface, scaleDivisor, services);
  return RunSteps(drawing, platform);
}

}  // namespace orvi
