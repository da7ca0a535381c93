// SPDX-License-Identifier: MIT
#include "toolkit/image_surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/pen_spans.h"
#include "settings/names.h"
#include "toolkit/symbol_font.h"

namespace orvi {

namespace {

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// The whole pixel nearest a position, halves to even, as every surface places
// points; far off the image it is held where the painter still counts right.
double WholePixel(double v) {
  const double r = std::nearbyint(v);
  return std::clamp(r, -1e8, 1e8);
}

}  // namespace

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

namespace {

qint64 Area(const QRect& r) { return static_cast<qint64>(r.width()) * r.height(); }

// A figure sets a handful of sizes; past this many the cache starts again.
constexpr std::size_t kMaxFonts = 32;

}  // namespace

ImageSurface::ImageSurface(QSize size, double dotsPerInch, Antialiasing antialiasing)
    : own_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32),
      dpi_(dotsPerInch),
      antialiasing_(antialiasing) {
  SetDensity(own_);
  Rescale();
  Fill(BackColor());
  UpdateFont();
}

ImageSurface::ImageSurface(ImageSurface&& other) noexcept
    : Surface(other),
      dpi_(other.dpi_),
      antialiasing_(other.antialiasing_),
      fonts_(std::move(other.fonts_)),
      faceTables_(std::move(other.faceTables_)),
      font_(other.font_),
      dirty_(std::move(other.dirty_)),
      onDirty_(std::move(other.onDirty_)) {
  other.EndPainting();
  own_ = std::move(other.own_);
  Retarget(other.target_ == &other.own_ ? &own_ : other.target_);
  other.Retarget(&other.own_);
  other.font_ = nullptr;
}

ImageSurface::~ImageSurface() { EndPainting(); }

void ImageSurface::SetDotsPerInch(double dotsPerInch) {
  EndPainting();
  dpi_ = dotsPerInch;
  // Text is measured and drawn at the image's density: the fonts measured so far
  // no longer hold.
  SetDensity(*target_);
  fonts_.clear();
  painterFont_ = nullptr;
  UpdateFont();
}

void ImageSurface::SetDensity(QImage& image) const {
  const int dotsPerMeter = static_cast<int>(std::lround(dpi_ / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
}

void ImageSurface::Retarget(QImage* target) {
  target_ = target;
  Rescale();
}

void ImageSurface::Rescale() {
  width_ = target_->width();
  height_ = target_->height();
  perUnitX_ = width_ / static_cast<double>(ScaleWidth());
  perUnitY_ = height_ / static_cast<double>(ScaleHeight());
}

double ImageSurface::PixelsPerUnitX() const {
  assert(width_ == target_->width());
  return perUnitX_;
}
double ImageSurface::PixelsPerUnitY() const {
  assert(height_ == target_->height());
  return perUnitY_;
}

void ImageSurface::SetScaleWidth(float w) {
  Surface::SetScaleWidth(w);
  Rescale();
}

void ImageSurface::SetScaleHeight(float h) {
  Surface::SetScaleHeight(h);
  Rescale();
}

QPointF ImageSurface::ToPixels(float x, float y) const {
  return {WholePixel(x * PixelsPerUnitX()), WholePixel(y * PixelsPerUnitY())};
}

QPainter& ImageSurface::Painter() {
  if (!painter_) {
    moved_ = QImage();
    painter_ = std::make_unique<QPainter>(target_);
    pen_.reset();
    brush_.reset();
    painterFont_ = nullptr;
    smooth_.reset();
  }
  return *painter_;
}

void ImageSurface::EndPainting() const { painter_.reset(); }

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

void ImageSurface::Touch(const QRectF& pixels) {
  // The whole pixels under the rectangle and a margin, within the image.
  const double margin = DrawWidth() / 2.0 + 2.0;
  const QRectF wide = pixels.normalized().adjusted(-margin, -margin, margin, margin);
  const int left = std::max(0, static_cast<int>(std::floor(wide.x())));
  const int top = std::max(0, static_cast<int>(std::floor(wide.y())));
  const int right = std::min(width_, static_cast<int>(std::ceil(wide.x() + wide.width())));
  const int bottom = std::min(height_, static_cast<int>(std::ceil(wide.y() + wide.height())));
  if (left < right && top < bottom) AddDirty(QRect(left, top, right - left, bottom - top));
}

// Overlapping rectangles become one; past the bound the pair whose union adds the
// least area merges, so that a repaint sends a few rectangles, not hundreds.
void ImageSurface::AddDirty(const QRect& touched) {
  const bool wasClean = dirty_.empty();
  for (const QRect& d : dirty_) {
    if (d.contains(touched)) return;
  }
  QRect r = touched;
  for (;;) {
    auto overlap = std::find_if(dirty_.begin(), dirty_.end(),
                                [&r](const QRect& d) { return d.intersects(r); });
    if (overlap != dirty_.end()) {
      r = r.united(*overlap);
      dirty_.erase(overlap);
      continue;
    }
    if (dirty_.size() < static_cast<std::size_t>(kMaxDirtyRects)) break;
    auto cheapest =
        std::min_element(dirty_.begin(), dirty_.end(), [&r](const QRect& a, const QRect& b) {
          return Area(a.united(r)) - Area(a) < Area(b.united(r)) - Area(b);
        });
    r = r.united(*cheapest);
    dirty_.erase(cheapest);
  }
  dirty_.push_back(r);
  if (wasClean && onDirty_) onDirty_();
}

void ImageSurface::Fill(Color c) {
  EndPainting();
  target_->fill(ToQColor(c));
  Touch(QRectF(target_->rect()));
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

FontTables ImageSurface::FaceTables::View() const {
  const auto view = [](const QByteArray& b) {
    return std::string_view(b.constData(), static_cast<std::size_t>(b.size()));
  };
  return {view(head), view(hhea), view(hmtx), view(os2)};
}

const ImageSurface::Glyph& ImageSurface::GlyphOf(std::uint8_t code) {
  FontEntry& font = CurrentFont();
  Glyph& g = font.glyphs[code];
  if (!g.known) {
    g.text = SymbolGlyphText(code);
    // From the font's own tables where it has them, as the other surfaces measure.
    std::optional<GlyphExtent> extent;
    if (font.tables) {
      const QList<quint32> index = font.raw.glyphIndexesForString(g.text);
      if (!index.isEmpty() && index.front() != 0) {
        extent = ScaledGlyphExtent(font.tables->View(), index.front(), font.pixelsPerEm);
      }
    }
    g.advance =
        extent ? extent->advance : QFontMetrics(font.font, target_).horizontalAdvance(g.text);
    g.known = true;
  }
  return g;
}

void ImageSurface::PrintText(std::uint8_t glyph) {
  const Glyph& g = GlyphOf(glyph);
  const QPointF topLeft = ToPixels(CurrentX(), CurrentY());
  UsePen(Stroke::Text, ForeColor());
  if (painterFont_ != font_) {
    painter_->setFont(font_->font);
    painterFont_ = font_;
  }
  painter_->drawText(QPointF(topLeft.x(), topLeft.y() + font_->ascent), g.text);
  Touch(QRectF(topLeft, QSizeF(g.advance, font_->height)));
}

float ImageSurface::TextWidth(std::uint8_t glyph) {
  int px = GlyphOf(glyph).advance;
  if (px <= 0) px = CurrentFont().pixelsPerEm;
  return static_cast<float>(px / PixelsPerUnitX());
}

float ImageSurface::TextHeight(std::uint8_t) {
  const FontEntry& font = CurrentFont();
  const int px = font.height > 0 ? font.height : font.pixelsPerEm;
  return static_cast<float>(px / PixelsPerUnitY());
}

void ImageSurface::SetFontSize(float points) {
  Surface::SetFontSize(points);
  UpdateFont();
}

void ImageSurface::SetFontName(const std::string& name) {
  Surface::SetFontName(name);
  UpdateFont();
}

// Only a glyph needs the font: finding a face and measuring it waits until then,
// which keeps the font database out of a start that draws no glyph.
void ImageSurface::UpdateFont() { font_ = nullptr; }

ImageSurface::FontEntry& ImageSurface::CurrentFont() {
  if (font_) return *font_;
  const float points = FontSize() > 0 ? FontSize() : 1.0f;
  for (const auto& entry : fonts_) {
    if (entry->points == points && entry->name == FontName()) {
      font_ = entry.get();
      return *font_;
    }
  }
  if (fonts_.size() >= kMaxFonts) {
    fonts_.clear();
    painterFont_ = nullptr;
  }
  auto entry = std::make_unique<FontEntry>();
  entry->name = FontName();
  entry->points = points;
  // The symbol face is not on free desktops; a free face covers the same glyphs.
  const bool symbol = FontName().empty() || NamesEqual(FontName(), kSymbolFaceName);
  entry->font =
      QFont(QString::fromStdString(symbol ? std::string(kSymbolFallbackFace) : FontName()));
  // A whole number of pixels to the em, and extents in whole pixels from the
  // font's tables, as the GDI surface has them: the same glyph at the same size
  // and density measures the same there and here.
  entry->pixelsPerEm = FontPixelsPerEm(points, dpi_);
  entry->font.setPixelSize(entry->pixelsPerEm);
  entry->raw = QRawFont::fromFont(entry->font);
  if (entry->raw.isValid()) {
    const QString family = entry->raw.familyName() + QLatin1Char('/') + entry->raw.styleName();
    auto found = faceTables_.find(family);
    if (found == faceTables_.end()) {
      auto tables = std::make_shared<FaceTables>();
      tables->head = entry->raw.fontTable("head");
      tables->hhea = entry->raw.fontTable("hhea");
      tables->hmtx = entry->raw.fontTable("hmtx");
      tables->os2 = entry->raw.fontTable("OS/2");
      // Usable when they give the face's extent with any glyph.
      if (!ScaledGlyphExtent(tables->View(), 0, 1)) tables.reset();
      found = faceTables_.emplace(family, std::move(tables)).first;
    }
    entry->tables = found->second;
    if (entry->tables) {
      // The ascent and height are the face's, whichever glyph.
      const auto extent = ScaledGlyphExtent(entry->tables->View(), 0, entry->pixelsPerEm);
      entry->ascent = extent->ascent;
      entry->height = extent->height;
    }
  }
  if (!entry->tables) {
    const QFontMetrics metrics(entry->font, target_);
    entry->ascent = metrics.ascent();
    entry->height = metrics.height();
  }
  font_ = entry.get();
  fonts_.push_back(std::move(entry));
  return *font_;
}

const QImage& ImageSurface::image() const {
  EndPainting();
  return *target_;
}

void ImageSurface::Resize(QSize size) {
  EndPainting();
  own_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  ResizeInto(&own_);
}

void ImageSurface::UseImage(QImage* target) {
  EndPainting();
  dirty_.clear();
  if (!target) {
    own_ = QImage(target_->size(), QImage::Format_RGB32);
    SetDensity(own_);
    Retarget(&own_);
    Fill(BackColor());
    return;
  }
  Retarget(target);
  SetDensity(*target_);
  // The caller's image replaces the surface's own, which need not be kept.
  own_ = QImage();
  Touch(QRectF(target_->rect()));
}

void ImageSurface::ResizeInto(QImage* target) {
  EndPainting();
  Retarget(target);
  SetDensity(*target_);
  // The caller's image replaces the surface's own, which need not be kept.
  if (target_ != &own_) own_ = QImage();
  dirty_.clear();
  Fill(BackColor());
}

bool ImageSurface::MoveInto(QImage* target) {
  if (!target || target == target_ || target->size() != target_->size() ||
      (target->format() != QImage::Format_RGB32 &&
       target->format() != QImage::Format_ARGB32_Premultiplied) ||
      target->dotsPerMeterX() != target_->dotsPerMeterX() ||
      target->dotsPerMeterY() != target_->dotsPerMeterY()) {
    return false;
  }
  EndPainting();
  const QImage& from = *target_;
  const auto rowBytes = static_cast<std::size_t>(from.width()) * 4;
  for (int y = 0; y < from.height(); ++y)
    std::memcpy(target->scanLine(y), from.constScanLine(y), rowBytes);
  Retarget(target);
  // Giving back the old pixels takes a while; it waits for the next drawing, so
  // that the window's first frame is not kept waiting.
  moved_ = std::move(own_);
  own_ = QImage();
  return true;
}

void ImageSurface::MoveOut() {
  if (!InCallersImage()) return;
  EndPainting();
  own_ = target_->copy();
  Retarget(&own_);
}

void ImageSurface::SetPicture(const QImage& picture) {
  EndPainting();
  {
    QPainter p(target_);
    p.drawImage(target_->rect(), picture);
  }
  Touch(QRectF(target_->rect()));
}

void ImageSurface::AdoptPicture(QImage picture) {
  if (picture.isNull()) {
    Resize(QSize(1, 1));
    return;
  }
  EndPainting();
  if (picture.format() != QImage::Format_RGB32) {
    picture = std::move(picture).convertToFormat(QImage::Format_RGB32);
  }
  own_ = std::move(picture);
  SetDensity(own_);
  Retarget(&own_);
  dirty_.clear();
  Touch(QRectF(own_.rect()));
}

std::vector<QRect> ImageSurface::TakeDirtyRects() {
  std::vector<QRect> rects;
  rects.swap(dirty_);
  return rects;
}

QRect ImageSurface::TakeDirtyRect() {
  QRect r;
  for (const QRect& d : TakeDirtyRects()) r = r.united(d);
  return r;
}

}  // namespace orvi
