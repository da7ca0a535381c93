// SPDX-License-Identifier: MIT
#include "host/preview_host.h"

#include <QCoreApplication>
#include <iostream>

#include "host/step_timer.h"
#include "rules/titles.h"

namespace orvi {

ForeignEmbed::ForeignEmbed(SurfaceView& view, std::uint32_t parent)
    : view_(view), parent_(parent) {}

ForeignEmbed::~ForeignEmbed() {
  watcher_.reset();
  // The server destroys the view's window with its parent, so the toolkit's
  // clean-up can only fail; let it fail quietly.
  if (gone_) QuietX11Errors();
  // The foreign window object owns the view's window object as its child: take it
  // back first, or it would be deleted twice.
  if (QWindow* w = view_.windowHandle(); w && foreign_ && w->parent() == foreign_.get()) {
    view_.hide();
    w->setParent(nullptr);
  }
}

void ForeignEmbed::Gone() {
  if (gone_) return;
  gone_ = true;
  view_.Unregister();
  QuietX11Errors();
}

bool ForeignEmbed::Embed() {
  const std::optional<QSize> size = X11WindowSize(parent_);
  if (!size) {
    Gone();
    return false;
  }
  view_.setAttribute(Qt::WA_NativeWindow);
  view_.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  view_.setGeometry(0, 0, size->width(), size->height());
  view_.winId();
  foreign_.reset(QWindow::fromWinId(static_cast<WId>(parent_)));
  view_.windowHandle()->setParent(foreign_.get());
  view_.windowHandle()->setPosition(0, 0);
  watcher_ = std::make_unique<X11WindowWatcher>(
      parent_, [this](QSize s) { view_.resize(s); }, [this] { Gone(); });
  watcher_->AlsoWatchDestruction(static_cast<std::uint32_t>(view_.winId()));
  view_.show();
  // The window may have gone between the size read and the watch.
  if (!X11WindowExists(parent_)) Gone();
  return !gone_;
}

int RunPreview(std::uint32_t window, EngineServices& services) {
  if (!X11WindowExists(window)) {
    std::cerr << "orvi: /p " << window << ": no such window"
              << (HasX11Display() ? "" : " (no X11 display)") << '\n';
    return 2;
  }
  SurfaceView view;
  view.setWindowTitle(QString::fromUtf8(kPreviewTitle.data(), kPreviewTitle.size()));
  ForeignEmbed embed(view, window);
  if (!embed.Embed()) return 0;
  StepTimer steps(view, kPreviewDivisor, services);
  steps.SetOnStopped([] { QCoreApplication::exit(0); });
  steps.Start();
  if (steps.running()) QCoreApplication::exec();
  return 0;
}

}  // namespace orvi
