// SPDX-License-Identifier: MIT
#include "host/surface_view.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include "toolkit/qt_platform.h"

namespace orvi {

SurfaceView::SurfaceView(QWidget* parent)
    : QWidget(parent),
      // Points become device pixels at the screen's logical density times its scale.
      surface_(std::make_shared<ImageSurface>(PixelSize(), DotsPerInch())) {
  // Every pixel comes from the surface: no background fill behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // A figure is drawn whole between two yields: the repaint is queued at its first
  // drawing call and runs at the next yield, once, for all it touched.
  surface_->SetDirtyCallback([this] {
    QMetaObject::invokeMethod(
        this, [this] { RepaintTouched(); }, Qt::QueuedConnection);
  });
  handle_ = WindowRegistry::Instance().Register(this);
  surface_->SetHwnd(handle_);
}

SurfaceView::~SurfaceView() {
  Unregister();
  // The surface may outlive the view; it must not call back into it.
  surface_->SetDirtyCallback({});
}

void SurfaceView::Unregister() {
  if (handle_) WindowRegistry::Instance().Unregister(handle_);
  handle_ = 0;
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
  if (surface_->DotsPerInch() != DotsPerInch()) surface_->SetDotsPerInch(DotsPerInch());
  if (surface_->image().size() != PixelSize()) surface_->Resize(PixelSize());
}

void SurfaceView::RepaintTouched() {
  // One rectangle at a time: a paint clipped to one rectangle copies the picture
  // straight across, where a clip of several would have the toolkit split the copy
  // over a pool of threads.
  const qreal ratio = devicePixelRatioF();
  for (const QRect& r : surface_->TakeDirtyRects()) {
    repaint(QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio)
                .toAlignedRect());
  }
}

void SurfaceView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect r = event->rect();
  const qreal ratio = devicePixelRatioF();
  p.drawImage(QRectF(r), surface_->image(),
              QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
  // A paint of the whole window (its first show, say) already shows all that was
  // touched: the repaint queued for it would send the same picture again.
  if (QRegion(rect()).subtracted(event->region()).isEmpty()) (void)surface_->TakeDirtyRects();
}

bool SurfaceView::event(QEvent* event) {
  // Moved to a screen of another scale: the same logical size, other pixels.
  if (event->type() == QEvent::ScreenChangeInternal) FitSurfaceToWidget();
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
