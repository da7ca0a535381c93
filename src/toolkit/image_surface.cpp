// SPDX-License-Identifier: MIT
#include "toolkit/image_surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "settings/store.h"
#include "toolkit/symbol_font.h"

namespace orvi {

namespace {

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// The classic one-pixel pen patterns, in pixels: dash, gap, ...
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

}  // namespace

ImageSurface::ImageSurface(QSize size, double dotsPerInch, Antialiasing antialiasing)
    : image_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32),
      dpi_(dotsPerInch),
      antialiasing_(antialiasing) {
  SetDotsPerInch(dotsPerInch);
  Fill(BackColor());
}

void ImageSurface::SetDotsPerInch(double dotsPerInch) {
  dpi_ = dotsPerInch;
  // Text is measured and drawn at the image's density.
  const int dotsPerMeter = static_cast<int>(std::lround(dpi_ / 0.0254));
  image_.setDotsPerMeterX(dotsPerMeter);
  image_.setDotsPerMeterY(dotsPerMeter);
  UpdateFont();
}

double ImageSurface::PixelsPerUnitX() const {
  return image_.width() / static_cast<double>(ScaleWidth());
}
double ImageSurface::PixelsPerUnitY() const {
  return image_.height() / static_cast<double>(ScaleHeight());
}

QPointF ImageSurface::ToPixels(float x, float y) const {
  return {x * PixelsPerUnitX(), y * PixelsPerUnitY()};
}

class ImageSurface::Painter {
 public:
  // A painter with the surface's pen; wide pens end and join round.
  Painter(ImageSurface& s, Color outline) : p_(&s.image_) {
    p_.setRenderHint(QPainter::Antialiasing, s.antialiasing_ == Antialiasing::On);
    QPen pen(ToQColor(outline));
    pen.setWidth(s.DrawWidth());
    if (s.DrawWidth() == 1 && s.GetDrawStyle() != DrawStyle::Solid) {
      pen.setCapStyle(Qt::FlatCap);
      pen.setDashPattern(DashPattern(s.GetDrawStyle()));
    } else {
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
    }
    p_.setPen(pen);
    if (s.GetFillStyle() == FillStyle::Solid) {
      p_.setBrush(ToQColor(s.FillColor()));
    } else {
      p_.setBrush(Qt::NoBrush);
    }
  }
  QPainter* operator->() { return &p_; }

 private:
  QPainter p_;
};

void ImageSurface::Touch(const QRectF& pixels) {
  const double margin = DrawWidth() / 2.0 + 2.0;
  const QRect r = pixels.normalized()
                      .adjusted(-margin, -margin, margin, margin)
                      .toAlignedRect()
                      .intersected(image_.rect());
  if (r.isEmpty()) return;
  dirty_ = dirty_.united(r);
  if (onTouched_) onTouched_(r);
}

void ImageSurface::Fill(Color c) {
  image_.fill(ToQColor(c));
  Touch(QRectF(image_.rect()));
}

void ImageSurface::Line(float x1, float y1, float x2, float y2, Color color) {
  const QPointF a = ToPixels(x1, y1), b = ToPixels(x2, y2);
  Painter(*this, color)->drawLine(a, b);
  Touch(QRectF(a, b));
  MoveCurrentPoint(x2, y2);
}

void ImageSurface::LineBox(float x1, float y1, float x2, float y2, Color color) {
  const QRectF r = QRectF(ToPixels(x1, y1), ToPixels(x2, y2)).normalized();
  Painter(*this, color)->drawRect(r);
  Touch(r);
  MoveCurrentPoint(x2, y2);
}

void ImageSurface::LineTo(float x, float y) {
  const QPointF a = ToPixels(CurrentX(), CurrentY()), b = ToPixels(x, y);
  Painter(*this, ForeColor())->drawLine(a, b);
  Touch(QRectF(a, b));
  MoveCurrentPoint(x, y);
}

void ImageSurface::LineStep(float dx, float dy) { LineTo(CurrentX() + dx, CurrentY() + dy); }

void ImageSurface::Circle(float x, float y, float radius, Color color) {
  const QPointF c = ToPixels(x, y);
  const double r = std::fabs(radius * PixelsPerUnitX());
  Painter(*this, color)->drawEllipse(c, r, r);
  Touch(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
  MoveCurrentPoint(x, y);
}

void ImageSurface::PrintText(std::uint8_t glyph) {
  const QString text = SymbolGlyphText(glyph);
  const QFontMetricsF metrics(font_, &image_);
  const QPointF topLeft = ToPixels(CurrentX(), CurrentY());
  QPainter p(&image_);
  p.setFont(font_);
  p.setPen(ToQColor(ForeColor()));
  p.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
  Touch(QRectF(topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.height())));
}

float ImageSurface::TextWidth(std::uint8_t glyph) {
  const QFontMetricsF metrics(font_, &image_);
  double px = metrics.horizontalAdvance(SymbolGlyphText(glyph));
  if (!(px > 0)) px = std::max(1.0, font_.pointSizeF() * dpi_ / 72.0);
  return static_cast<float>(px / PixelsPerUnitX());
}

float ImageSurface::TextHeight(std::uint8_t) {
  const QFontMetricsF metrics(font_, &image_);
  double px = metrics.height();
  if (!(px > 0)) px = std::max(1.0, font_.pointSizeF() * dpi_ / 72.0);
  return static_cast<float>(px / PixelsPerUnitY());
}

void ImageSurface::Cls() {
  Fill(BackColor());
  MoveCurrentPoint(0, 0);
}

void ImageSurface::SetBackColor(Color c) {
  Surface::SetBackColor(c);
  Fill(c);
}

void ImageSurface::SetFontSize(float points) {
  Surface::SetFontSize(points);
  UpdateFont();
}

void ImageSurface::SetFontName(const std::string& name) {
  Surface::SetFontName(name);
  UpdateFont();
}

void ImageSurface::UpdateFont() {
  // The symbol face is not on free desktops; a free face covers the same glyphs.
  const bool symbol = FontName().empty() || NamesEqual(FontName(), kSymbolFaceName);
  font_ = QFont(QString::fromStdString(symbol ? std::string(kSymbolFallbackFace) : FontName()));
  const double points = FontSize() > 0 ? FontSize() : 1.0;
  font_.setPointSizeF(points);
}

void ImageSurface::Resize(QSize size) {
  const int dpmX = image_.dotsPerMeterX(), dpmY = image_.dotsPerMeterY();
  image_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image_.setDotsPerMeterX(dpmX);
  image_.setDotsPerMeterY(dpmY);
  dirty_ = QRect();
  Fill(BackColor());
}

void ImageSurface::SetPicture(const QImage& picture) {
  QPainter p(&image_);
  p.drawImage(image_.rect(), picture);
  Touch(QRectF(image_.rect()));
}

QRect ImageSurface::TakeDirtyRect() {
  const QRect r = dirty_;
  dirty_ = QRect();
  return r;
}

}  // namespace orvi
