// SPDX-License-Identifier: MIT
// Idleness from GNOME's compositor: mutter's idle monitor on the session bus, an
// idle watch at the wait and a user-active watch, both told by signal.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "idle/idle_source.h"

namespace orvi {

// Nothing, with a line for the user in why, where no idle monitor is on the bus.
std::unique_ptr<IdleSource> OpenMutterIdle(std::chrono::seconds wait, std::string& why);

}  // namespace orvi
