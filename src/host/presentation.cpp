// SPDX-License-Identifier: MIT
#include "host/presentation.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include "host/surface_view.h"

namespace orvi {

bool RetainedWindowBuffers() {
  static const bool retained = QGuiApplication::platformName() == QLatin1String("xcb") ||
                               QGuiApplication::platformName() == QLatin1String("offscreen");
  return retained;
}

bool Presentation::AdoptDesktop(const QRect&, DesktopPrefetch&) { return false; }

bool Presentation::SizeFits() const { return view_.surface().image().size() == view_.PixelSize(); }

bool Presentation::DensityFits() const {
  return view_.surface().DotsPerInch() == view_.DotsPerInch();
}

void Presentation::FitOwnPicture() {
  if (!DensityFits()) view_.surface().SetDotsPerInch(view_.DotsPerInch());
  if (!SizeFits()) view_.surface().Resize(view_.PixelSize());
}

const QImage& Presentation::PictureFor(const QPaintEvent& event) {
  const QImage& picture = view_.surface().image();  // ends the drawing in progress
  if (QRegion(view_.rect()).subtracted(event.region()).isEmpty()) {
    (void)view_.surface().TakeDirtyRects();
  }
  return picture;
}

void Presentation::RepaintTouchedRects() {
  ImageSurface& surface = view_.surface();
  // A window not on screen yet is painted whole once it is exposed; a repaint
  // before then would only have the toolkit send the frame once more.
  const QWindow* shown = view_.window()->windowHandle();
  if (RetainedWindowBuffers() && (!shown || !shown->isExposed())) {
    (void)surface.TakeDirtyRects();
    return;
  }
  const qreal ratio = view_.devicePixelRatioF();
  for (const QRect& r : surface.TakeDirtyRects()) {
    const QRect area =
        QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio).toAlignedRect();
    if (RetainedWindowBuffers()) {
      view_.repaint(area);
    } else {
      view_.update(area);  // painted together at the compositor's next frame
    }
  }
}

void Presentation::PaintFromPicture(const QPaintEvent& event, const QImage& picture) {
  QPainter p(&view_);
  const QRect r = event.rect();
  const double sx = picture.width() / static_cast<double>(view_.width());
  const double sy = picture.height() / static_cast<double>(view_.height());
  p.drawImage(QRectF(r), picture, QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy));
}

}  // namespace orvi
