// SPDX-License-Identifier: MIT
// The configure mode of the program: the settings dialog, findable by its title
// while it is open, until it unloads.
#pragma once

namespace orvi {

// Gives the exit status.
int RunConfigureMode();

}  // namespace orvi
