// SPDX-License-Identifier: MIT
// The Wayland host's own options and the choice of the session to show on. Plain
// logic, so that it can be tried without a compositor.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvi {

struct WaylandOptions {
  bool forceWayland = false;          // --wayland
  std::optional<std::string> output;  // --output NAME: the output that draws
  bool skipLayerShell = false;        // --no-layer-shell: full-screen windows instead
  std::string error;                  // one line when the options cannot be read
};

// Takes --wayland, --no-layer-shell and --output NAME (also --output=NAME, and
// with one dash) out of the arguments wherever they stand; the rest is the
// ordinary command line.
WaylandOptions TakeWaylandOptions(std::vector<std::string>& args);

// The options' lines for --help.
std::string_view WaylandUsageText();

// A Wayland session: WAYLAND_DISPLAY names one, and there is no X display to prefer
// (DISPLAY unset or empty), or --wayland asks for Wayland, or the compositor
// answers there (the X display is then its Xwayland, which every Wayland desktop
// runs for X programs and which announces itself by no sign of its own).
struct SessionFacts {
  const char* waylandDisplay = nullptr;
  const char* x11Display = nullptr;
  bool compositorAnswers = false;
};
bool UseWayland(const SessionFacts& facts, const WaylandOptions& options);

}  // namespace orvi
