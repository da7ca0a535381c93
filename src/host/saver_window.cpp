// SPDX-License-Identifier: MIT
#include "host/saver_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "engine/engine.h"
#include "rules/titles.h"
#include "toolkit/x11_desktop.h"

namespace orvi {

namespace {

constexpr Qt::WindowFlags kCoverFlags = Qt::Window | Qt::FramelessWindowHint |
                                        Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint;
constexpr int kGrabRetryMs = 100;
constexpr int kGrabTries = 50;

void YieldOnce() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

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

SaverWindow::SaverWindow(SaverSystem& system, EngineRun run)
    : SurfaceView(nullptr), system_(system), run_(std::move(run)) {
  setWindowFlags(kCoverFlags);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

SaverWindow::~SaverWindow() {
  // A window torn down without its unload still gives the flags and cursor back.
  if (HoldsTheSystem(state_)) {
    Transition(SaverEvent::Unload);
    system_.SetScreenSaveActive(true);
    if (passwordCase()) system_.SetScreenSaverRunning(false);
    while (ShowCursor(true) < 1) {
    }
  }
}

void SaverWindow::Load() {
  setWindowTitle(QString::fromUtf8(kSaverTitle.data(), static_cast<int>(kSaverTitle.size())));
  beacon_ = std::make_unique<InstanceBeacon>(kSaverTitle, std::function<void()>{});
  system_.SetScreenSaveActive(false);
  platformId_ = system_.PlatformId();
  passwordOn_ = false;
  passwordOn_ = PasswordOnFrom(system_.ReadUsePassword());
  Transition(SaverEvent::Load);
  if (passwordCase()) system_.SetScreenSaverRunning(true);
  moveCount_ = 0;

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

  HideCursor();
  YieldOnce();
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
  // clear what is copied here.
  FitSurfaceToWidget();
  const QImage desktop = GrabDesktop(geometry());
  if (!desktop.isNull()) {
    surface().SetPicture(desktop);
  } else {
    QImage black(size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    surface().SetPicture(black);
  }
}

void SaverWindow::GrabInput() {
  // The keyboard and the pointer must come here even without a window manager to
  // give focus, and even over the cover windows. A grab fails until the server has
  // mapped the window, or while another client holds one: try again for a while.
  if (IsUnloaded(state_) || !HasX11Display()) return;
  QWindow* w = windowHandle();
  const bool grabbed =
      w && isVisible() && w->setKeyboardGrabEnabled(true) && w->setMouseGrabEnabled(true);
  if (!grabbed && ++grabTries_ < kGrabTries) {
    QTimer::singleShot(kGrabRetryMs, this, [this] { GrabInput(); });
  }
}

void SaverWindow::HideCursor() {
  do {
    YieldOnce();
  } while (ShowCursor(false) >= 0);
}

void SaverWindow::ShowCursorAgain() {
  do {
    YieldOnce();
  } while (ShowCursor(true) < 1);
}

void SaverWindow::Activate() {
  const SaverState before = state_;
  Transition(SaverEvent::EngineStarted);
  if (state_ == before) return;
  run_(surface(), kFullScreenDivisor);
  // The engine returns once the window is gone; should it stop while the window
  // still stands, the saver ends as if closed, giving back the flags and cursor.
  if (!IsUnloaded(state_)) Unload();
  Transition(SaverEvent::EngineReturned);
  if (state_ == SaverState::Finished) Finish();
}

void SaverWindow::OnKey() { RequestUnload(); }
void SaverWindow::OnButton() { RequestUnload(); }

void SaverWindow::OnMouseMove() {
  // While the password dialog is up, the input is the dialog's.
  if (!TakesInput(state_)) return;
  ++moveCount_;
  if (moveCount_ > kMovesTolerated) RequestUnload();
}

void SaverWindow::RequestUnload() {
  if (!TakesInput(state_)) return;
  close();
}

void SaverWindow::closeEvent(QCloseEvent* event) {
  if (IsUnloaded(state_)) {
    event->accept();
    return;
  }
  if (!QueryUnload()) {
    event->ignore();
    return;
  }
  Unload();
  event->accept();
}

bool SaverWindow::QueryUnload() {
  if (!passwordCase()) return true;
  if (IsChecking(state_)) return false;
  Transition(SaverEvent::CheckStarted);
  while (ShowCursor(true) < 1) {
  }
  const std::int32_t answer = system_.VerifyScreenSavePwd(handle());
  if (PasswordAccepted(answer)) {
    // Still checking while it yields, so that a key that arrives now does not ask
    // a second time.
    YieldOnce();
    Transition(SaverEvent::CheckEnded);
    return true;
  }
  Transition(SaverEvent::CheckEnded);
  // Ended from outside while the dialog was up: the cursor is already given back.
  if (IsUnloaded(state_)) return true;
  HideCursor();
  moveCount_ = 0;
  return false;
}

void SaverWindow::Unload() {
  if (IsUnloaded(state_)) return;
  const bool held = HoldsTheSystem(state_);
  Transition(SaverEvent::Unload);
  if (held) {
    system_.SetScreenSaveActive(true);
    if (passwordCase()) system_.SetScreenSaverRunning(false);
    ShowCursorAgain();
  }
  if (QWindow* w = windowHandle(); w && HasX11Display()) {
    w->setKeyboardGrabEnabled(false);
    w->setMouseGrabEnabled(false);
  }
  Unregister();
  hide();
  covers_.clear();
  beacon_.reset();
  if (state_ == SaverState::Finished) Finish();
}

void SaverWindow::Finish() {
  if (onFinished_) onFinished_();
}

void SaverWindow::keyPressEvent(QKeyEvent*) { OnKey(); }
void SaverWindow::mousePressEvent(QMouseEvent*) { OnButton(); }
void SaverWindow::mouseMoveEvent(QMouseEvent*) { OnMouseMove(); }

void SaverWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    QMetaObject::invokeMethod(
        this, [this] { Activate(); }, Qt::QueuedConnection);
  }
  SurfaceView::changeEvent(event);
}

}  // namespace orvi
