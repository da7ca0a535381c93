// SPDX-License-Identifier: MIT
#include "wayland/wayland_options.h"

#include <gtest/gtest.h>

namespace orvi {
namespace {

// Two table-driven tests check how Wayland options are read from a command line and when Wayland
// is chosen. The first hands an argument list to TakeWaylandOptions, which edits it in place, then
// compares both what is left and what was read. The second gives display names and flags to
// UseWayland and compares its answer.
struct TakeCase {
  std::vector<std::string> args;
  std::vector<std::string> rest;
  bool force;
  std::optional<std::string> output;
  bool skip;
  // Only the presence of a message is compared, not its wording. A rejected option still leaves
  // the list, so "--output=" ends with just "/s".
  bool error;
};

TEST(WaylandOptions, AreTakenOutWhereverTheyStand) {
  const std::vector<TakeCase> cases = {
      {{"/s"}, {"/s"}, false, std::nullopt, false, false},
      {{"/s", "--output", "DP-1"}, {"/s"}, false, "DP-1", false, false},
      {{"--output=HDMI-A-1", "/s"}, {"/s"}, false, "HDMI-A-1", false, false},
      {{"-output", "DP-2", "--wayland", "/s"}, {"/s"}, true, "DP-2", false, false},
      {{"--wayland", "-speed", "9"}, {"-speed", "9"}, true, std::nullopt, false, false},
      {{"/s", "--no-layer-shell"}, {"/s"}, false, std::nullopt, true, false},
      // The last --output counts.
      {{"/s", "--output", "A", "--output", "B"}, {"/s"}, false, "B", false, false},
      {{"/s", "--output"}, {"/s"}, false, std::nullopt, false, true},
      {{"/s", "--output="}, {"/s"}, false, std::nullopt, false, true},
      {{"--wayland=yes", "/s"}, {"/s"}, false, std::nullopt, false, true},
  };
  for (const auto& c : cases) {
    // The call removes options from the list it is given, so each row works on a copy.
    std::vector<std::string> args = c.args;
    const WaylandOptions o = TakeWaylandOptions(args);
    const std::string what = c.args.empty() ? "" : c.args.front() + " ...";
    EXPECT_EQ(args, c.rest) << what;
    EXPECT_EQ(o.forceWayland, c.force) << what;
    EXPECT_EQ(o.output, c.output) << what;
    EXPECT_EQ(o.skipLayerShell, c.skip) << what;
    EXPECT_EQ(!o.error.empty(), c.error) << what;
  }
}

TEST(WaylandOptions, WaylandWhenThereIsNoOtherDisplayOrWhenAsked) {
  struct Case {
    // Null and an empty string both count as no display.
    const char* wayland;
    const char* x11;
    // Tips the choice when both displays are named: "wayland-0" with ":0" goes from false to true
    // without force.
    bool answers;
    // Overrides a named x11, but cannot make up for a null or empty wayland.
    bool force;
    bool expected;
  };
  const std::vector<Case> cases = {
      {nullptr, nullptr, false, false, false},
      {nullptr, ":0", false, true, false},  // nothing to connect to
      {"", nullptr, false, true, false},
      {"wayland-0", nullptr, false, false, true},
      {"wayland-0", "", false, false, true},
      {"wayland-0", ":0", false, false, false},  // left over in an X session
      {"wayland-0", ":0", false, true, true},
      {"wayland-0", ":0", true, false, true},  // the compositor, with its Xwayland
  };
  for (const auto& c : cases) {
    WaylandOptions o;
    o.forceWayland = c.force;
    EXPECT_EQ(UseWayland({c.wayland, c.x11, c.answers}, o), c.expected)
        << (c.wayland ? c.wayland : "-") << " " << (c.x11 ? c.x11 : "-") << " " << c.answers << " "
        << c.force;
  }
}

}  // namespace
}  // namespace orvi
