// SPDX-License-Identifier: MIT
#include "host/hack_mode.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <iostream>

#include "host/preview_host.h"
#include "host/surface_view.h"
#include "toolkit/unix_signals.h"
#include "toolkit/x11_desktop.h"

namespace orvi {

namespace {

// A window of its own, as hacks open when started by hand without a window to use.
class OwnWindow : public SurfaceView {
 protected:
  void closeEvent(QCloseEvent* event) override {
    Unregister();
    event->accept();
  }
};

}  // namespace

int RunHack(const HackOptions& options, EngineServices& services) {
  const HackTargetResult target = ResolveHackTarget(options, std::getenv("XSCREENSAVER_WINDOW"));
  if (!target.error.empty()) {
    std::cerr << "orvi: " << target.error << '\n';
    return 2;
  }
  std::uint32_t window = target.target.window;
  if (target.target.kind == HackTarget::Kind::Root) window = X11RootWindow();
  if (target.target.kind != HackTarget::Kind::OwnWindow && !X11WindowExists(window)) {
    std::cerr << "orvi: window 0x" << std::hex << window << std::dec << " does not exist"
              << (HasX11Display() ? "" : " (no X11 display)") << '\n';
    return 2;
  }

  OwnWindow view;
  view.setWindowTitle(QStringLiteral("orvi"));
  std::unique_ptr<ForeignEmbed> embed;
  if (target.target.kind == HackTarget::Kind::OwnWindow) {
    view.resize(800, 600);
    view.show();
  } else {
    embed = std::make_unique<ForeignEmbed>(view, window);
    if (!embed->Embed()) return 0;
  }
  // The daemon stops a hack with SIGTERM only; the others are for a run by hand.
  TerminationSignals termination([&view](int) { view.Unregister(); });
  RunDrawing(view.surface(), HackDivisor(view.width()), services);
  return 0;
}

}  // namespace orvi
