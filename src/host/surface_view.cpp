#include "host/surface_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "toolkit/qt_platform.h"

namespace orvi {

SurfaceView::SurfaceView(QWidget* parent)
    : QWidget(parent),
      surface_(std::make_shared<ImageSurface>(size().expandedTo(QSize(1, 1)), logicalDpiX())) {
  // Every pixel comes from the surface: no background fill behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  surface_->SetTouchedCallback([this](const QRect& r) { update(r); });
  handle_ = WindowRegistry::Instance().Register(this);
  surface_->SetHwnd(handle_);
}

SurfaceView::~SurfaceView() {
  Unregister();
  // The surface may outlive the view; it must not call back into it.
  surface_->SetTouchedCallback({});
}

void SurfaceView::Unregister() {
  if (handle_) WindowRegistry::Instance().Unregister(handle_);
  handle_ = 0;
}

void SurfaceView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect r = event->rect();
  p.drawImage(r, surface_->image(), r);
  (void)surface_->TakeDirtyRect();
}

void SurfaceView::resizeEvent(QResizeEvent* event) {
  if (event->size() != surface_->image().size()) surface_->Resize(event->size());
  QWidget::resizeEvent(event);
}

}  // namespace orvi
