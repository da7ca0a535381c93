// SPDX-License-Identifier: MIT
#include "host/saver_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "engine/engine.h"
#include "rules/titles.h"
#include "toolkit/cursor_display.h"
#include "toolkit/desktop_prefetch.h"
#include "toolkit/x11_windows.h"

namespace orvi {

namespace {

constexpr Qt::WindowFlags kCoverFlags = Qt::Window | Qt::FramelessWindowHint |
                                        Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint;
constexpr int kGrabRetryMs = 100;
constexpr int kGrabTries = 50;

}  // namespace

CoverWindow::CoverWindow(SaverWindow& saver, const QRect& geometry)
    : QWidget(nullptr, kCoverFlags), saver_(saver) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  setPalette(p);
  setMouseTracking(true);
  setGeometry(geometry);
}

void CoverWindow::keyPressEvent(QKeyEvent*) { saver_.OnKey(); }
void CoverWindow::mousePressEvent(QMouseEvent*) { saver_.OnButton(); }
void CoverWindow::mouseMoveEvent(QMouseEvent*) { saver_.OnMouseMove(); }
void CoverWindow::enterEvent(QEnterEvent*) { KeepCursorHiddenOnEnter(); }

SaverWindow::SaverWindow(SaverSystem& system, EngineServices& services)
    : SurfaceView(nullptr, Showing::FromSharedPicture), system_(system), services_(services) {
  setWindowFlags(kCoverFlags);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

// A window torn down without its unload still gives the flags and cursor back:
// the session does so as it goes.
SaverWindow::~SaverWindow() = default;

// The cursor's count is the program's own here, and no event waits on it: the
// event loop handles what is pending once the handler returns.
void SaverWindow::Desk::YieldOnce() {}
int SaverWindow::Desk::ShowCursor(bool show) { return orvi::ShowCursor(show); }

void SaverWindow::Load() {
  setWindowTitle(QString::fromUtf8(kSaverTitle.data(), static_cast<int>(kSaverTitle.size())));
  beacon_ = std::make_unique<InstanceBeacon>(kSaverTitle, std::function<void()>{});
  session_.Load();

  // A window manager may ignore a bare full-screen request; the geometry holds.
  QScreen* primary = QGuiApplication::primaryScreen();
  const QRect area = primary ? primary->geometry() : QRect(0, 0, 640, 480);
  setGeometry(area);
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) {
      covers_.push_back(std::make_unique<CoverWindow>(*this, screen->geometry()));
      covers_.back()->setScreen(screen);
    }
  }

  session_.HideCursor();
  raise();
  CopyDesktop();

  // On Wayland no window places itself: each asks to be full screen on its screen.
  const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  auto showOn = [wayland](QWidget& w) {
    if (wayland) {
      w.showFullScreen();
    } else {
      w.show();
    }
  };
  if (primary) setScreen(primary);
  for (auto& cover : covers_) showOn(*cover);
  showOn(*this);
  raise();
  activateWindow();
  GrabInput();
  // Without a window manager the window may never be activated: start anyway.
  QMetaObject::invokeMethod(
      this, [this] { Activate(); }, Qt::QueuedConnection);
}

void SaverWindow::CopyDesktop() {
  // The surface takes the window's size now, not at the first show, which would
  // clear what is copied here. A copy of the window's size becomes the surface's
  // picture as it is, with no picture made and filled first; shared with the
  // server as it came, the window shows it without a copy.
  if (prefetch_ && AdoptSharedDesktop(geometry(), *prefetch_)) return;
  QImage desktop = GrabDesktop(geometry(), prefetch_);
  if (desktop.isNull()) {
    desktop = QImage(PixelSize(), QImage::Format_RGB32);
    desktop.fill(Qt::black);
  }
  if (desktop.size() == PixelSize() && !surface().InCallersImage()) {
    if (surface().DotsPerInch() != DotsPerInch()) surface().SetDotsPerInch(DotsPerInch());
    surface().AdoptPicture(std::move(desktop));
    return;
  }
  FitSurfaceToWidget();
  surface().SetPicture(desktop);
}

void SaverWindow::GrabInput() {
  // The keyboard and the pointer must come here even without a window manager to
  // give focus, and even over the cover windows. A grab fails until the server has
  // mapped the window, or while another client holds one: try again for a while.
  if (unloaded() || !HasX11Display()) return;
  QWindow* w = windowHandle();
  const bool grabbed =
      w && isVisible() && w->setKeyboardGrabEnabled(true) && w->setMouseGrabEnabled(true);
  if (!grabbed && ++grabTries_ < kGrabTries) {
    QTimer::singleShot(kGrabRetryMs, this, [this] { GrabInput(); });
  }
}

void SaverWindow::Activate() {
  if (!session_.StartEngine()) return;
  steps_ = std::make_unique<StepTimer>(*this, kFullScreenDivisor, services_);
  steps_->SetClock(clock_);
  // Should the drawing stop while the window still stands, the saver ends as if
  // closed, giving back the flags and cursor.
  steps_->SetOnStopped([this] { Unload(); });
  steps_->Start();
}

void SaverWindow::OnKey() { RequestUnload(); }
void SaverWindow::OnButton() { RequestUnload(); }

void SaverWindow::OnMouseMove() {
  if (session_.CountMove()) RequestUnload();
}

void SaverWindow::RequestUnload() {
  if (!session_.takesInput()) return;
  close();
}

void SaverWindow::closeEvent(QCloseEvent* event) {
  if (unloaded()) {
    event->accept();
    return;
  }
  if (!session_.QueryUnload(handle())) {
    event->ignore();
    return;
  }
  Unload();
  event->accept();
}

void SaverWindow::Unload() {
  if (!session_.Unload()) return;
  // No step after this one: the window is gone for the drawing.
  if (steps_) steps_->Stop();
  if (QWindow* w = windowHandle(); w && HasX11Display()) {
    w->setKeyboardGrabEnabled(false);
    w->setMouseGrabEnabled(false);
  }
  Unregister();
  hide();
  covers_.clear();
  beacon_.reset();
  if (finished()) Finish();
}

void SaverWindow::Finish() {
  if (onFinished_) onFinished_();
}

void SaverWindow::keyPressEvent(QKeyEvent*) { OnKey(); }
void SaverWindow::mousePressEvent(QMouseEvent*) { OnButton(); }
void SaverWindow::mouseMoveEvent(QMouseEvent*) { OnMouseMove(); }
void SaverWindow::enterEvent(QEnterEvent*) { KeepCursorHiddenOnEnter(); }

void SaverWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    QMetaObject::invokeMethod(
        this, [this] { Activate(); }, Qt::QueuedConnection);
  }
  SurfaceView::changeEvent(event);
}

}  // namespace orvi
