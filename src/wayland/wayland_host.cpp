// SPDX-License-Identifier: MIT
#include "wayland/wayland_host.h"

#include <wayland-client.h>

#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "session/unix_signals.h"
#include "wayland/layer_saver.h"

namespace orvi {

namespace {

// Whether the compositor that WAYLAND_DISPLAY names answers: then this is its
// session, whatever X display its Xwayland offers beside it.
bool CompositorAnswers() {
  // A null name makes the library take WAYLAND_DISPLAY, or wayland-0 when that is unset.
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return false;
  // A connected socket alone proves little, so the roundtrip blocks until the compositor has
  // handled a request; a negative result means the connection failed.
  const bool answers = wl_display_roundtrip(display) >= 0;
  wl_display_disconnect(display);
  return answers;
}

bool Set(const char* text) { return text && *text; }

}  // namespace

bool ShowsOnWayland(const StartCommand& command, const WaylandOptions& options) {
  SessionFacts facts;
  facts.waylandDisplay = std::getenv("WAYLAND_DISPLAY");
  facts.x11Display = std::getenv("DISPLAY");
  // For the other commands compositorAnswers stays false, so with both displays set they go to X
  // unless --wayland is given.
  const bool ownWindows = command.kind == StartCommand::Kind::Switch &&
                          (command.mode == Switch::Run || command.mode == Switch::Configure);
  // The probe opens a connection and waits, so it runs only where its answer decides. Without
  // WAYLAND_DISPLAY the result is already false; without DISPLAY, or with --wayland, it is already
  // true.
  if (ownWindows && Set(facts.waylandDisplay) && Set(facts.x11Display) && !options.forceWayland) {
    facts.compositorAnswers = CompositorAnswers();
  }
  return UseWayland(facts, options);
}

std::string WaylandRefusal(const StartCommand& command) {
  if (command.kind == StartCommand::Kind::Switch && command.mode == Switch::Preview) {
    return "/p draws inside another program's window, which no program can do on Wayland";
  }
  // Tested before the root, so a hack given both gets this line.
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
  // Qt reads the variable when the application object is built, so this has to run earlier. A
  // value starting with xcb is replaced too, while one such as offscreen stays.
  if (chosen.isEmpty() || chosen.startsWith("xcb")) qputenv("QT_QPA_PLATFORM", "wayland");
}

std::string QtWaylandUnreachable() {
  // The platform is tested first, so no connection is tried when Qt uses another one. This reads
  // what UseQtWaylandPlatform may have set, so it belongs after that call.
  if (!qgetenv("QT_QPA_PLATFORM").startsWith("wayland") || CompositorAnswers()) return {};
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return std::string("cannot connect to the Wayland display \"") + (name ? name : "") + "\"";
}

void UseQtWithoutWindows() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

SaverConnection ConnectForSaver(const WaylandOptions& options) {
  SaverConnection result;
  if (!options.skipLayerShell) {
    // On failure the error is filled and fallback stays false, which is how the caller tells an
    // unreachable compositor from one without a layer shell.
    result.connection = WaylandConnection::Open(result.error);
    if (!result.connection) return result;
    if (result.connection->layerShell()) return result;
    result.connection.reset();
  }
  result.fallback = true;
  std::cerr << "orvi: "
            << (options.skipLayerShell ? "--no-layer-shell asks for no layer shell"
                                       : "this Wayland compositor has no layer shell")
            << "; the saver shows as full-screen windows, which other windows may cover\n";
  return result;
}

int RunLayerSaver(WaylandConnection& connection, const WaylandOptions& options,
                  EngineServices& services) {
  // Declared before the signal handler, which holds a reference to it: destruction runs in
  // reverse, so the handler goes first.
  LayerSaver saver(connection, options.output);
  // Ended from outside, the saver still takes its surfaces away first.
  TerminationSignals termination([&saver](int) { saver.Unload(); });
  saver.Load();
  saver.Run(services);
  // A lost connection gives exit status 1, any other end of the run 0.
  if (saver.connectionLost()) {
    std::cerr << "orvi: the Wayland compositor ended the connection\n";
    return 1;
  }
  return 0;
}

}  // namespace orvi
