// SPDX-License-Identifier: MIT
// The program's other instances as the start-up rules ask about them, answered
// through their beacons.
#pragma once

#include <string_view>

#include "rules/dispatch.h"
#include "session/single_instance.h"

namespace orvi {

class BeaconInstances final : public RunningInstances {
 public:
  bool BringToFront(std::string_view title) override { return BringRunningInstanceToFront(title); }
  bool IsRunning(std::string_view title) override { return IsInstanceRunning(title); }
  bool Claim(std::string_view title) override { return ClaimInstance(title); }
};

}  // namespace orvi
