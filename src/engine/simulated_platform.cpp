// SPDX-License-Identifier: MIT
#include "engine/simulated_platform.h"

namespace orvi {

void SimulatedPlatform::Yield() {
  if (onYield_) onYield_();
  if (started_ >= figures_) open_ = false;
}

}  // namespace orvi
