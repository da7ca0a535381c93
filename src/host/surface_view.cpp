// SPDX-License-Identifier: MIT
#include "host/surface_view.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPlatformSurfaceEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <utility>

#include "toolkit/desktop_prefetch.h"
#include "toolkit/qt_platform.h"
#include "toolkit/x11_shared_picture.h"
#include "toolkit/x11_windows.h"

namespace orvi {

namespace {

// Which pixel data an image holds: the high half of its cache key, which drawing
// leaves alone and new data changes.
qint64 BufferIdentity(const QImage& image) { return image.cacheKey() >> 32; }

// Whether a window's buffer is one image kept from paint to paint, and a paint
// goes out at once. On Wayland the buffers take turns, and a paint waits for the
// compositor.
bool RetainedBuffers() {
  static const bool retained = QGuiApplication::platformName() == QLatin1String("xcb") ||
                               QGuiApplication::platformName() == QLatin1String("offscreen");
  return retained;
}

}  // namespace

SurfaceView::SurfaceView(QWidget* parent)
    : QWidget(parent),
      // Points become device pixels at the screen's logical density times its scale.
      surface_(std::make_shared<ImageSurface>(PixelSize(), DotsPerInch())) {
  // Every pixel comes from the surface: no background fill behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  handle_ = WindowRegistry::Instance().Register(this);
  surface_->SetHwnd(handle_);
}

SurfaceView::~SurfaceView() {
  // The surface outlives the window and its buffer, and the shared picture.
  if (InSharedPicture()) surface_->Resize(QSize(1, 1));
  LeaveWindowBuffer();
  Unregister();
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
  const bool newDensity = surface_->DotsPerInch() != DotsPerInch();
  const bool newSize = surface_->image().size() != PixelSize();
  if (sharesPicture_) {
    if (newDensity) surface_->SetDotsPerInch(DotsPerInch());
    if (newSize || !InSharedPicture()) EnsureSharedPicture();
    if (sharesPicture_) return;
  }
  // The window's buffer is about to be replaced: draw on a picture of our own.
  if (newDensity || newSize) LeaveWindowBuffer();
  if (newDensity) surface_->SetDotsPerInch(DotsPerInch());
  if (newSize) surface_->Resize(PixelSize());
}

QImage* SurfaceView::WindowBuffer() {
  // A child widget shares its window's buffer; where any screen is scaled, the
  // buffer is reached through a wrapper that lives only while a paint lasts.
  if (pictureApart_ || !RetainedBuffers() || !isWindow() || !isVisible()) return nullptr;
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->devicePixelRatio() != 1.0) return nullptr;
  }
  QBackingStore* store = backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  return image->isDetached() ? image : nullptr;
}

void SurfaceView::LeaveWindowBuffer() {
  // A shared picture is no buffer of the window's: it stays.
  if (sharesPicture_) return;
  if (surface_->InCallersImage()) surface_->MoveOut();
}

void SurfaceView::KeepPictureApart() {
  pictureApart_ = true;
  LeaveWindowBuffer();
}

void SurfaceView::ShowFromSharedPicture() {
  if (!isWindow() || testAttribute(Qt::WA_WState_Created) || !X11SharesPictures()) return;
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->devicePixelRatio() != 1.0) return;
  }
  sharesPicture_ = true;
  setAttribute(Qt::WA_PaintOnScreen);
}

bool SurfaceView::AdoptSharedDesktop(const QRect& area, DesktopPrefetch& prefetch) {
  if (!sharesPicture_) return false;
  std::unique_ptr<X11SharedPicture> desktop = prefetch.TakeShared(area);
  if (!desktop || desktop->image().size() != PixelSize()) return false;
  if (surface_->DotsPerInch() != DotsPerInch()) surface_->SetDotsPerInch(DotsPerInch());
  surface_->UseImage(&desktop->image());
  shared_ = std::move(desktop);
  return true;
}

bool SurfaceView::InSharedPicture() { return shared_ && surface_->DrawsInto(shared_->image()); }

void SurfaceView::EnsureSharedPicture() {
  if (InSharedPicture() && shared_->image().size() == PixelSize()) return;
  std::unique_ptr<X11SharedPicture> next = MakeSharedPicture(PixelSize());
  if (!next) {
    StopSharingPictures();
    return;
  }
  // A picture of the same size moves across whole; another size starts afresh.
  QImage& into = next->image();
  into.setDotsPerMeterX(surface_->image().dotsPerMeterX());
  into.setDotsPerMeterY(surface_->image().dotsPerMeterY());
  if (!surface_->MoveInto(&into)) surface_->ResizeInto(&into);
  shared_ = std::move(next);
}

std::unique_ptr<X11SharedPicture> SurfaceView::MakeSharedPicture(QSize size) {
  return X11SharedPicture::Make(size);
}

void SurfaceView::StopSharingPictures() {
  if (InSharedPicture()) surface_->MoveOut();
  shared_.reset();
  sharesPicture_ = false;
  setAttribute(Qt::WA_PaintOnScreen, false);
  update();
}

QPaintEngine* SurfaceView::paintEngine() const {
  // Painted from the shared picture, the window has no painter of the toolkit's.
  return sharesPicture_ ? nullptr : QWidget::paintEngine();
}

bool SurfaceView::InWindowBuffer() {
  const QImage& picture = surface_->image();  // ends the drawing in progress
  const QImage* buffer = WindowBuffer();
  return surface_->InCallersImage() && buffer == &picture && BufferIdentity(*buffer) == bufferKey_;
}

void SurfaceView::RepaintTouched() {
  if (sharesPicture_ && InSharedPicture()) {
    // The touched rectangles as they are: fewer requests than the bands of their
    // union. Until the window shows there is nowhere to draw; its exposure shows
    // it whole.
    const std::vector<QRect> touched = surface_->TakeDirtyRects();
    if (exposed_) shared_->Show(static_cast<std::uint32_t>(winId()), touched);
    return;
  }
  if (InWindowBuffer()) {
    // The picture is the window's content already: what was touched goes to the
    // screen in one flush, without a paint. A paint would first wait for the
    // server to finish reading the last flush (a round trip per figure), to guard
    // pixels that the surface has drawn over by then anyway.
    QRegion touched;
    for (const QRect& r : surface_->TakeDirtyRects()) touched += r;
    if (!touched.isEmpty()) FlushTouched(touched);
    return;
  }
  // One rectangle at a time: a paint clipped to one rectangle copies the picture
  // straight across, where a clip of several would have the toolkit split the copy
  // over a pool of threads.
  const qreal ratio = devicePixelRatioF();
  // A window not on screen yet is painted whole once it is exposed; a repaint
  // before then would only have the toolkit send the frame once more.
  const QWindow* shown = window()->windowHandle();
  if (RetainedBuffers() && (!shown || !shown->isExposed())) {
    (void)surface_->TakeDirtyRects();
    return;
  }
  for (const QRect& r : surface_->TakeDirtyRects()) {
    const QRect area =
        QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio).toAlignedRect();
    if (RetainedBuffers()) {
      repaint(area);
    } else {
      update(area);  // painted together at the compositor's next frame
    }
  }
}

void SurfaceView::FlushTouched(const QRegion& touched) {
  // Without shared memory the toolkit sends only what it painted: the region is
  // painted, which finds the picture in place.
  if (!bufferShared_) {
    repaint(touched);
    return;
  }
  backingStore()->flush(touched, windowHandle());
}

void SurfaceView::paintEvent(QPaintEvent* event) {
  if (sharesPicture_) {
    EnsureSharedPicture();
    // A window of another depth than its screen's cannot show the picture.
    if (sharesPicture_ && !shared_->Fits(static_cast<std::uint32_t>(winId()))) {
      StopSharingPictures();
    }
    if (!sharesPicture_) return;  // painted again, through the toolkit
  }
  const QImage& picture = surface_->image();  // ends the drawing in progress
  // A paint of the whole window (its first show, say) shows all that was touched:
  // the repaint after the step would send the same picture again.
  if (QRegion(rect()).subtracted(event->region()).isEmpty()) (void)surface_->TakeDirtyRects();
  if (sharesPicture_) {
    const QRegion& exposed = event->region();
    shared_->Show(static_cast<std::uint32_t>(winId()), {exposed.begin(), exposed.end()});
    exposed_ = true;
    return;
  }
  if (surface_->InCallersImage()) {
    // The surface draws into the window's own buffer: it is already painted.
    if (InWindowBuffer()) return;
    // The toolkit replaced the buffer under the surface; what it held is gone.
    surface_->MoveOut();
    surface_->Resize(PixelSize());
    return;
  }
  // One frame, not two: the picture moves into the window's buffer and the
  // surface draws there from now on.
  QImage* buffer = WindowBuffer();
  if (buffer && surface_->MoveInto(buffer)) {
    bufferKey_ = BufferIdentity(*buffer);
    // The server reads a flushed region straight from a buffer it shares; the
    // toolkit falls back to one of its own where it could not share it.
    bufferShared_ = X11BuffersShared() && InSharedMapping(buffer->constBits());
    return;
  }
  QPainter p(this);
  const QRect r = event->rect();
  const double sx = picture.width() / static_cast<double>(width());
  const double sy = picture.height() / static_cast<double>(height());
  p.drawImage(QRectF(r), picture, QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy));
}

void SurfaceView::focusInEvent(QFocusEvent*) {}
void SurfaceView::focusOutEvent(QFocusEvent*) {}

void SurfaceView::hideEvent(QHideEvent* event) {
  exposed_ = false;
  // The toolkit may drop a hidden window's buffer; the engine may still draw.
  LeaveWindowBuffer();
  QWidget::hideEvent(event);
}

bool SurfaceView::event(QEvent* event) {
  // Moved to a screen of another scale: the same logical size, other pixels.
  if (event->type() == QEvent::ScreenChangeInternal) FitSurfaceToWidget();
  if (event->type() == QEvent::PlatformSurface &&
      static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
          QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
    LeaveWindowBuffer();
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
