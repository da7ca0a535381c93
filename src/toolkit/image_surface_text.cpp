// SPDX-License-Identifier: MIT
// The image surface's glyphs: the fonts by name and size, each glyph's text and
// extent from the face's own tables, and the glyphs drawn.
#include "toolkit/image_surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <memory>

#include "settings/names.h"
#include "toolkit/symbol_font.h"

namespace orvi {

namespace {

// A figure sets a handful of sizes; past this many the cache starts again.
constexpr std::size_t kMaxFonts = 32;

}  // namespace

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

}  // namespace orvi
