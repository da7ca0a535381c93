// SPDX-License-Identifier: MIT
#include "wayland/wayland_host.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "toolkit/unix_signals.h"
#include "wayland/layer_saver.h"

namespace orvi {

namespace {

// Xwayland's server announces an extension of this name; a real X server does not.
bool DisplayIsXwayland() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  bool xwayland = false;
  if (c && xcb_connection_has_error(c) == 0) {
    constexpr char kName[] = "XWAYLAND";
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        c, xcb_query_extension(c, static_cast<std::uint16_t>(std::strlen(kName)), kName), nullptr);
    xwayland = reply && reply->present;
    std::free(reply);
  }
  if (c) xcb_disconnect(c);
  return xwayland;
}

bool Set(const char* text) { return text && *text; }

}  // namespace

bool ShowsOnWayland(const StartCommand& command, const WaylandOptions& options) {
  SessionFacts facts;
  facts.waylandDisplay = std::getenv("WAYLAND_DISPLAY");
  facts.x11Display = std::getenv("DISPLAY");
  const bool ownWindows = command.kind == StartCommand::Kind::Switch &&
                          (command.mode == Switch::Run || command.mode == Switch::Configure);
  if (ownWindows && Set(facts.waylandDisplay) && Set(facts.x11Display) && !options.forceWayland) {
    facts.x11IsXwayland = DisplayIsXwayland();
  }
  return UseWayland(facts, options);
}

std::string WaylandRefusal(const StartCommand& command) {
  if (command.kind == StartCommand::Kind::Switch && command.mode == Switch::Preview) {
    return "/p draws inside another program's window, which no program can do on Wayland";
  }
  if (command.kind == StartCommand::Kind::Hack && command.hack.windowId) {
    return "-window-id draws inside another program's window, which no program can do on "
           "Wayland";
  }
  if (command.kind == StartCommand::Kind::Hack && command.hack.root) {
    return "-root draws on the X root window, and there is none on Wayland";
  }
  return {};
}

void UseQtWaylandPlatform() {
  const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
  if (chosen.isEmpty() || chosen.startsWith("xcb")) qputenv("QT_QPA_PLATFORM", "wayland");
}

void UseQtWithoutWindows() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

SaverConnection ConnectForSaver(const WaylandOptions& options) {
  SaverConnection result;
  if (!options.skipLayerShell) {
    result.connection = WaylandConnection::Open(result.error);
    if (!result.connection) return result;
    if (result.connection->layerShell()) return result;
    result.connection.reset();
  }
  result.fallback = true;
  std::cerr << "orvi: this Wayland compositor has no layer shell; the saver shows as "
               "full-screen windows, which other windows may cover\n";
  return result;
}

int RunLayerSaver(WaylandConnection& connection, const WaylandOptions& options,
                  EngineServices& services) {
  LayerSaver saver(connection, options.output);
  // Ended from outside, the saver still takes its surfaces away first.
  TerminationSignals termination([&saver](int) { saver.Unload(); });
  saver.Load();
  saver.Run(services);
  if (saver.connectionLost()) {
    std::cerr << "orvi: the Wayland compositor ended the connection\n";
    return 1;
  }
  return 0;
}

}  // namespace orvi
