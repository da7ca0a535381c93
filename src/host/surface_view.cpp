// SPDX-License-Identifier: MIT
#include "host/surface_view.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPlatformSurfaceEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <utility>

#include "host/painted_presentation.h"
#include "host/shared_picture_presentation.h"
#include "host/window_buffer_presentation.h"
#include "toolkit/qt_platform.h"
#include "toolkit/x11_shared_picture.h"

namespace orvi {

SurfaceView::SurfaceView(QWidget* parent, Showing showing)
    : QWidget(parent),
      // Points become device pixels at the screen's logical density times its scale.
      surface_(std::make_shared<ImageSurface>(PixelSize(), DotsPerInch())) {
  // Every pixel comes from the surface: no background fill behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  handle_ = WindowRegistry::Instance().Register(this);
  surface_->SetHwnd(handle_);
  presentation_ = ChoosePresentation(showing);
}

SurfaceView::~SurfaceView() {
  // The surface outlives the window, its buffer and the shared picture.
  presentation_.reset();
  Unregister();
}

std::unique_ptr<Presentation> SurfaceView::ChoosePresentation(Showing showing) {
  if (showing == Showing::FromSharedPicture && SharedPicturePresentation::Possible(*this)) {
    return std::make_unique<SharedPicturePresentation>(
        *this, [this](QSize size) { return MakeSharedPicture(size); });
  }
  // A child widget paints into its window's buffer, and buffers that take turns
  // are painted anew each time.
  if (showing == Showing::Apart || !isWindow() || !RetainedWindowBuffers()) {
    return std::make_unique<PaintedPresentation>(*this);
  }
  return std::make_unique<WindowBufferPresentation>(*this);
}

void SurfaceView::FallBack() {
  presentation_ = std::make_unique<WindowBufferPresentation>(*this);
  update();
}

void SurfaceView::Unregister() {
  if (!handle_) return;
  WindowRegistry::Instance().Unregister(handle_);
  handle_ = 0;
  if (auto onGone = std::exchange(onGone_, {})) onGone();
}

QSize SurfaceView::PixelSize() const {
  const qreal ratio = devicePixelRatioF();
  return QSize(qRound(width() * ratio), qRound(height() * ratio)).expandedTo(QSize(1, 1));
}

QSize SurfaceView::LargestSize() const {
  QRect desktop;
  for (const QScreen* screen : QGuiApplication::screens()) desktop |= screen->geometry();
  const qreal ratio = devicePixelRatioF();
  const int most = static_cast<int>(kMaxPixelsPerSide / ratio);
  return desktop.size().boundedTo(QSize(most, most)).expandedTo(QSize(1, 1));
}

double SurfaceView::DotsPerInch() const { return logicalDpiX() * devicePixelRatioF(); }

void SurfaceView::FitSurfaceToWidget() {
  if (presentation_->Fit() == Presentation::Outcome::Kept) return;
  FallBack();
  presentation_->Fit();
}

bool SurfaceView::AdoptSharedDesktop(const QRect& area, DesktopPrefetch& prefetch) {
  return presentation_->AdoptDesktop(area, prefetch);
}

std::unique_ptr<X11SharedPicture> SurfaceView::MakeSharedPicture(QSize size) {
  return X11SharedPicture::Make(size);
}

QPaintEngine* SurfaceView::paintEngine() const {
  // Painted from the shared picture, the window has no painter of the toolkit's.
  return presentation_ && !presentation_->PaintsThroughToolkit() ? nullptr : QWidget::paintEngine();
}

void SurfaceView::RepaintTouched() { presentation_->ShowTouched(); }

void SurfaceView::paintEvent(QPaintEvent* event) {
  // Where the way chosen fails, the window is painted again, through the toolkit.
  if (presentation_->Paint(*event) == Presentation::Outcome::FellBack) FallBack();
}

void SurfaceView::focusInEvent(QFocusEvent*) {}
void SurfaceView::focusOutEvent(QFocusEvent*) {}

void SurfaceView::FollowScreenChanges() {
  // The toolkit tells of a new screen through the native window, after it has
  // repainted the window there: the surface then takes the new pixels and shows
  // itself once more.
  QWindow* shown = window()->windowHandle();
  if (!shown || shown == screenWatched_) return;
  screenWatched_ = shown;
  connect(shown, &QWindow::screenChanged, this, [this] {
    FitSurfaceToWidget();
    RepaintTouched();
  });
}

void SurfaceView::showEvent(QShowEvent* event) {
  FollowScreenChanges();
  QWidget::showEvent(event);
}

void SurfaceView::hideEvent(QHideEvent* event) {
  // The toolkit may drop a hidden window's buffer; the engine may still draw.
  presentation_->Leave();
  QWidget::hideEvent(event);
}

bool SurfaceView::event(QEvent* event) {
  if (event->type() == QEvent::PlatformSurface &&
      static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
          QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
    presentation_->Leave();
  }
  return QWidget::event(event);
}

void SurfaceView::resizeEvent(QResizeEvent* event) {
  const QSize largest = LargestSize();
  if (width() > largest.width() || height() > largest.height()) {
    resize(size().boundedTo(largest));
  }
  FitSurfaceToWidget();
  QWidget::resizeEvent(event);
}

}  // namespace orvi
