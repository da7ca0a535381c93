// SPDX-License-Identifier: MIT
#include "host/shared_picture_presentation.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/surface_view.h"
#include "toolkit/desktop_prefetch.h"
#include "toolkit/x11_shared_picture.h"

namespace orvi {

SharedPicturePresentation::SharedPicturePresentation(SurfaceView& view, PictureSource source)
    : Presentation(view), source_(std::move(source)) {
  view_.setAttribute(Qt::WA_PaintOnScreen);
}

SharedPicturePresentation::~SharedPicturePresentation() {
  // Nothing of the picture is needed any more: no copy of it.
  if (InSharedPicture()) view_.surface().Resize(QSize(1, 1));
}

bool SharedPicturePresentation::Possible(const SurfaceView& view) {
  if (!view.isWindow() || view.testAttribute(Qt::WA_WState_Created) || !X11SharesPictures()) {
    return false;
  }
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->devicePixelRatio() != 1.0) return false;
  }
  return true;
}

bool SharedPicturePresentation::InSharedPicture() const {
  return shared_ && view_.surface().DrawsInto(shared_->image());
}

Presentation::Outcome SharedPicturePresentation::Fit() {
  if (!DensityFits()) view_.surface().SetDotsPerInch(view_.DotsPerInch());
  if (!SizeFits() || !InSharedPicture()) return EnsureSharedPicture();
  return Outcome::Kept;
}

Presentation::Outcome SharedPicturePresentation::EnsureSharedPicture() {
  if (InSharedPicture() && shared_->image().size() == view_.PixelSize()) return Outcome::Kept;
  std::unique_ptr<X11SharedPicture> next = source_(view_.PixelSize());
  if (!next) return StopSharing();
  // A picture of the same size moves across whole; another size starts afresh.
  ImageSurface& surface = view_.surface();
  QImage& into = next->image();
  into.setDotsPerMeterX(surface.image().dotsPerMeterX());
  into.setDotsPerMeterY(surface.image().dotsPerMeterY());
  if (!surface.MoveInto(&into)) surface.ResizeInto(&into);
  shared_ = std::move(next);
  return Outcome::Kept;
}

Presentation::Outcome SharedPicturePresentation::StopSharing() {
  if (InSharedPicture()) view_.surface().MoveOut();
  shared_.reset();
  view_.setAttribute(Qt::WA_PaintOnScreen, false);
  return Outcome::FellBack;
}

bool SharedPicturePresentation::AdoptDesktop(const QRect& area, DesktopPrefetch& prefetch) {
  std::unique_ptr<X11SharedPicture> desktop = prefetch.TakeShared(area);
  if (!desktop || desktop->image().size() != view_.PixelSize()) return false;
  if (!DensityFits()) view_.surface().SetDotsPerInch(view_.DotsPerInch());
  view_.surface().UseImage(&desktop->image());
  shared_ = std::move(desktop);
  return true;
}

void SharedPicturePresentation::ShowTouched() {
  if (!InSharedPicture()) {
    RepaintTouchedRects();
    return;
  }
  // The touched rectangles as they are: fewer requests than the bands of their
  // union. Until the window shows there is nowhere to draw; its exposure shows it
  // whole.
  const std::vector<QRect> touched = view_.surface().TakeDirtyRects();
  if (exposed_) shared_->Show(static_cast<std::uint32_t>(view_.winId()), touched);
}

Presentation::Outcome SharedPicturePresentation::Paint(const QPaintEvent& event) {
  if (EnsureSharedPicture() == Outcome::FellBack) return Outcome::FellBack;
  // A window of another depth than its screen's cannot show the picture.
  if (!shared_->Fits(static_cast<std::uint32_t>(view_.winId()))) return StopSharing();
  (void)PictureFor(event);
  const QRegion& exposed = event.region();
  shared_->Show(static_cast<std::uint32_t>(view_.winId()), {exposed.begin(), exposed.end()});
  exposed_ = true;
  return Outcome::Kept;
}

}  // namespace orvi
