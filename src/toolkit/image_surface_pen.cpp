// SPDX-License-Identifier: MIT
// The image surface's shapes: its pens and fill, and the lines, boxes and circles
// drawn with them.
#include "toolkit/image_surface.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "engine/pen_spans.h"
#include "toolkit/image_surface_pixels.h"

namespace orvi {

QList<qreal> DashPattern(DrawStyle style) {
  switch (style) {
    case DrawStyle::Dash:
      return {18, 6};
    case DrawStyle::Dot:
      return {3, 3};
    case DrawStyle::DashDot:
      return {9, 6, 3, 6};
    case DrawStyle::DashDotDot:
      return {9, 3, 3, 3, 3, 3};
    case DrawStyle::Solid:
      break;
  }
  return {};
}

QPen ShapePen(Color color, int width, DrawStyle style) {
  QPen pen(ToQColor(color));
  pen.setWidth(width);
  if (width == 1 && style != DrawStyle::Solid) {
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern(DashPattern(style));
  } else {
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  return pen;
}

// Shapes use the surface's pen, wide pens ending and joining round; text uses a
// plain pen of the fore colour and is never smoothed beyond its font's own.
void ImageSurface::UsePen(Stroke stroke, Color color) {
  QPainter& p = Painter();
  const PenKey key{stroke, color, stroke == Stroke::Shape ? DrawWidth() : 1,
                   stroke == Stroke::Shape ? GetDrawStyle() : DrawStyle::Solid};
  if (pen_ != key) {
    p.setPen(stroke == Stroke::Shape ? ShapePen(color, key.width, key.style)
                                     : QPen(ToQColor(color)));
    pen_ = key;
  }
  const bool smooth = stroke == Stroke::Shape && antialiasing_ == Antialiasing::On;
  if (smooth_ != smooth) {
    p.setRenderHint(QPainter::Antialiasing, smooth);
    smooth_ = smooth;
  }
}

void ImageSurface::UseFill() {
  const BrushKey key{GetFillStyle(), GetFillStyle() == FillStyle::Solid ? FillColor() : 0};
  if (brush_ == key) return;
  if (key.style == FillStyle::Solid) {
    Painter().setBrush(ToQColor(key.color));
  } else {
    Painter().setBrush(Qt::NoBrush);
  }
  brush_ = key;
}

bool ImageSurface::SpansForWidePen() const {
  return DrawWidth() > 1 && antialiasing_ == Antialiasing::Off;
}

void ImageSurface::FillSpans(Color color) {
  QPainter& p = Painter();
  const QImage::Format format = target_->format();
  // Opaque 32-bit pixels are written as they are, which costs a fraction of a
  // painter's fill per run; the painter's begin made the image its own, and a
  // picture still shared with someone else goes through the painter.
  if (target_->isDetached() &&
      (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)) {
    const QRgb pixel = qRgb(RedOf(color), GreenOf(color), BlueOf(color));
    uchar* bits = target_->bits();
    const qsizetype stride = target_->bytesPerLine();
    for (const PixelSpan& s : spans_) {
      auto* row = reinterpret_cast<QRgb*>(bits + stride * s.y);
      std::fill(row + s.x0, row + s.x1, pixel);
    }
  } else {
    const QColor c = ToQColor(color);
    for (const PixelSpan& s : spans_) p.fillRect(QRect(s.x0, s.y, s.x1 - s.x0, 1), c);
  }
  spans_.clear();
}

void ImageSurface::StrokeLine(QPointF a, QPointF b, Color color) {
  if (SpansForWidePen()) {
    // The pixels every surface covers with this pen, rather than the painter's own.
    LineSpans(static_cast<int>(a.x()), static_cast<int>(a.y()), static_cast<int>(b.x()),
              static_cast<int>(b.y()), DrawWidth(), width_, height_, spans_);
    FillSpans(color);
    return;
  }
  UsePen(Stroke::Shape, color);
  painter_->drawLine(a, b);
}

void ImageSurface::Line(float x1, float y1, float x2, float y2, Color color) {
  const QPointF a = ToPixels(x1, y1), b = ToPixels(x2, y2);
  StrokeLine(a, b, color);
  Touch(QRectF(a, b));
  MoveCurrentPoint(x2, y2);
}

void ImageSurface::LineBox(float x1, float y1, float x2, float y2, Color color) {
  const QRectF r = QRectF(ToPixels(x1, y1), ToPixels(x2, y2)).normalized();
  UsePen(Stroke::Shape, color);
  UseFill();
  painter_->drawRect(r);
  Touch(r);
  MoveCurrentPoint(x2, y2);
}

void ImageSurface::LineTo(float x, float y) {
  const QPointF a = ToPixels(CurrentX(), CurrentY()), b = ToPixels(x, y);
  StrokeLine(a, b, ForeColor());
  Touch(QRectF(a, b));
  MoveCurrentPoint(x, y);
}

void ImageSurface::LineStep(float dx, float dy) { LineTo(CurrentX() + dx, CurrentY() + dy); }

void ImageSurface::Circle(float x, float y, float radius, Color color) {
  const QPointF c = ToPixels(x, y);
  const double r = WholePixel(std::fabs(radius * PixelsPerUnitX()));
  if (SpansForWidePen()) {
    const int cx = static_cast<int>(c.x()), cy = static_cast<int>(c.y()), ri = static_cast<int>(r);
    if (GetFillStyle() == FillStyle::Solid) {
      DiscSpans(cx, cy, ri, width_, height_, spans_);
      FillSpans(FillColor());
    }
    RingSpans(cx, cy, ri, DrawWidth(), width_, height_, spans_);
    FillSpans(color);
  } else {
    UsePen(Stroke::Shape, color);
    UseFill();
    painter_->drawEllipse(c, r, r);
  }
  Touch(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
  MoveCurrentPoint(x, y);
}

}  // namespace orvi
