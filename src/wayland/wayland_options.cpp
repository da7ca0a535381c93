// SPDX-License-Identifier: MIT
#include "wayland/wayland_options.h"

#include <string_view>

#include "rules/option_word.h"

namespace orvi {

namespace {

bool Set(const char* text) { return text != nullptr && *text != '\0'; }

}  // namespace

WaylandOptions TakeWaylandOptions(std::vector<std::string>& args) {
  WaylandOptions o;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const OptionWord word = SplitOption(args[i]);
    // A value is an error, yet the loop goes on and the word is still taken out; a later error
    // replaces this one.
    if (word.name == "wayland") {
      if (word.value) {
        o.error = "--wayland takes no value";
        continue;
      }
      o.forceWayland = true;
    } else if (word.name == "no-layer-shell" && !word.value) {
      // With a value the word is not taken here and stays in the ordinary command line.
      o.skipLayerShell = true;
    } else if (word.name == "output") {
      std::string name;
      if (word.value) {
        name = std::string(*word.value);
      } else if (i + 1 < args.size()) {
        // Stepping the index keeps the name from being read as an argument of its own.
        name = args[++i];
      }
      // Catches both --output= and a last --output with nothing after it.
      if (name.empty()) {
        o.error = "--output needs the name of an output (as the compositor calls it, e.g. DP-1)";
        continue;
      }
      o.output = std::move(name);
    } else {
      rest.push_back(std::move(args[i]));
    }
  }
  // The arguments are replaced even when error is set, so the caller has to look at error.
  args = std::move(rest);
  return o;
}

std::string_view WaylandUsageText() {
  return "\n"
         "On a Wayland session (a compositor answers at WAYLAND_DISPLAY):\n"
         "  --output NAME     the output the saver draws on; the others are black\n"
         "  --wayland         Wayland even where an X display is set\n"
         "  --no-layer-shell  full-screen windows instead of overlays of the layer shell\n";
}

bool UseWayland(const SessionFacts& facts, const WaylandOptions& options) {
  // Without WAYLAND_DISPLAY even --wayland does not choose Wayland.
  if (!Set(facts.waylandDisplay)) return false;
  return options.forceWayland || !Set(facts.x11Display) || facts.compositorAnswers;
}

}  // namespace orvi
