// SPDX-License-Identifier: MIT
#include "host/hack_mode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <iostream>

#include "host/hack_view.h"
#include "host/preview_host.h"
#include "host/step_timer.h"
#include "rules/frame_rate.h"
#include "session/unix_signals.h"
#include "toolkit/x11_windows.h"

namespace orvi {

namespace {

// Times each figure from its start to the wait after it, and shows the rate.
class FrameRateOverlay final : public EngineObserver {
 public:
  // The clock must run before the first figure, since Now() reads the time elapsed from here.
  explicit FrameRateOverlay(HackView& view) : view_(view) { clock_.start(); }
  void OnFigure(int, int, const FigureContext&) override { rate_.FigureStarted(Now()); }
  void OnWait(std::int32_t) override {
    rate_.FigureDrawn(Now());
    view_.SetOverlay(QString::fromStdString(rate_.Text()));
  }

 private:
  // Nanoseconds to milliseconds with the fraction kept: 16,700,000 gives 16.7.
  double Now() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }
  HackView& view_;
  QElapsedTimer clock_;
  FrameRate rate_;
};

}  // namespace

int RunHack(const HackOptions& options, EngineServices& services) {
  const HackTargetResult target = ResolveHackTarget(options, std::getenv("XSCREENSAVER_WINDOW"));
  if (!target.error.empty()) {
    std::cerr << "orvi: " << target.error << '\n';
    return 2;
  }
  std::uint32_t window = target.target.window;
  // The root window's number is asked of the X server, so it replaces whatever the options
  // resolved to.
  if (target.target.kind == HackTarget::Kind::Root) window = X11RootWindow();
  if (target.target.kind != HackTarget::Kind::OwnWindow && !X11WindowExists(window)) {
    std::cerr << "orvi: window 0x" << std::hex << window << std::dec << " does not exist"
              << (HasX11Display() ? "" : " (no X11 display)") << '\n';
    return 2;
  }

  HackView view(options.fps);
  view.setWindowTitle(QStringLiteral("orvi"));
  std::unique_ptr<ForeignEmbed> embed;
  if (target.target.kind == HackTarget::Kind::OwnWindow) {
    view.resize(800, 600);
    view.show();
  } else {
    // Declared after the view it refers to, so it is destroyed first.
    embed = std::make_unique<ForeignEmbed>(view, window);
    if (!embed->Embed()) return 0;
  }
  // The daemon stops a hack with SIGTERM only; the others are for a run by hand.
  TerminationSignals termination([&view](int) { view.Unregister(); });
  std::unique_ptr<FrameRateOverlay> overlay;
  if (options.fps) {
    overlay = std::make_unique<FrameRateOverlay>(view);
    // Set before the timer is made from services. The overlay is declared ahead of the timer and
    // so outlives it.
    services.observer = overlay.get();
  }
  StepTimer steps(view, HackDivisor(view.width()), services);
  steps.SetOnStopped([] { QCoreApplication::exit(0); });
  steps.Start();
  // Start may already have stopped the steps. An exit() called before exec() has no effect, so
  // entering the loop then would leave nothing to end it.
  if (steps.running()) QCoreApplication::exec();
  // The caller's services outlive this function but the overlay does not, so the pointer must not
  // stay behind.
  services.observer = nullptr;
  return 0;
}

}  // namespace orvi
