// SPDX-License-Identifier: MIT
// Built without the Wayland client: the compositor's idle protocols cannot be used.
#include "idle/wayland_idle.h"

namespace orvi {

std::unique_ptr<IdleSource> OpenWaylandIdle(std::chrono::seconds, std::string& why) {
  why = "built without Wayland";
  return nullptr;
}

}  // namespace orvi
