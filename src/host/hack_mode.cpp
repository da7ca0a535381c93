// SPDX-License-Identifier: MIT
#include "host/hack_mode.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <cstdlib>
#include <iostream>

#include "host/preview_host.h"
#include "host/step_timer.h"
#include "host/surface_view.h"
#include "rules/frame_rate.h"
#include "toolkit/unix_signals.h"
#include "toolkit/x11_windows.h"

namespace orvi {

namespace {

// The window the hack draws in: its own, as hacks open when started by hand, or
// one it was given. With -fps it shows the frame rate in its bottom-left corner,
// over the picture and not in it, so that figures never draw over the figures.
class HackView : public SurfaceView {
 public:
  // Without the overlay the window shows its picture from memory shared with the X
  // server, as the saver's does: one frame, not a second in the toolkit's buffer.
  // The overlay is painted through the toolkit.
  explicit HackView(bool overlay) {
    if (!overlay) ShowFromSharedPicture();
  }
  void SetOverlay(const QString& text) {
    const QRect before = OverlayRect();
    overlay_ = text;
    update(before | OverlayRect());
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    Unregister();
    event->accept();
  }
  void paintEvent(QPaintEvent* event) override {
    SurfaceView::paintEvent(event);
    if (overlay_.isEmpty() || !event->rect().intersects(OverlayRect())) return;
    QPainter p(this);
    p.setFont(OverlayFont());
    const QRect box = OverlayRect();
    p.fillRect(box, QColor(0, 0, 0, 160));
    p.setPen(Qt::white);
    p.drawText(box.adjusted(kPad, kPad, -kPad, -kPad), Qt::AlignLeft | Qt::AlignTop, overlay_);
  }

 private:
  static constexpr int kPad = 4;
  static QFont OverlayFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }
  QRect OverlayRect() const {
    if (overlay_.isEmpty()) return {};
    const QFontMetrics m(OverlayFont());
    const QRect text =
        m.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, overlay_);
    return QRect(0, height() - text.height() - 2 * kPad, text.width() + 2 * kPad,
                 text.height() + 2 * kPad);
  }

  QString overlay_;
};

// Times each figure from its start to the wait after it, and shows the rate.
class FrameRateOverlay final : public EngineObserver {
 public:
  explicit FrameRateOverlay(HackView& view) : view_(view) { clock_.start(); }
  void OnFigure(int, int, const FigureContext&) override { rate_.FigureStarted(Now()); }
  void OnWait(std::int32_t) override {
    rate_.FigureDrawn(Now());
    view_.SetOverlay(QString::fromStdString(rate_.Text()));
  }

 private:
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
    embed = std::make_unique<ForeignEmbed>(view, window);
    if (!embed->Embed()) return 0;
  }
  // The daemon stops a hack with SIGTERM only; the others are for a run by hand.
  TerminationSignals termination([&view](int) { view.Unregister(); });
  std::unique_ptr<FrameRateOverlay> overlay;
  if (options.fps) {
    overlay = std::make_unique<FrameRateOverlay>(view);
    services.observer = overlay.get();
  }
  StepTimer steps(view, HackDivisor(view.width()), services);
  steps.SetOnStopped([] { QCoreApplication::exit(0); });
  steps.Start();
  if (steps.running()) QCoreApplication::exec();
  services.observer = nullptr;
  return 0;
}

}  // namespace orvi
