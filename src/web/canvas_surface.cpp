// SPDX-License-Identifier: MIT
#include "web/canvas_surface.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "settings/store.h"

namespace orvi {

// The page's painter (web/orvi-page.js) does the canvas's own calls.
EM_JS(void, JsFill, (int r, int g, int b), { Module.orviPainter.fill(r, g, b); });
EM_JS(void, JsSpans, (const int* spans, int count, int r, int g, int b), {
  Module.orviPainter.spans(HEAP32.subarray(spans >> 2, (spans >> 2) + 3 * count), r, g, b);
});
EM_JS(void, JsLine,
      (double ax, double ay, double bx, double by, int width, int style, int r, int g, int b),
      { Module.orviPainter.line(ax, ay, bx, by, width, style, r, g, b); });
EM_JS(void, JsShape,
      (int kind, double x0, double y0, double x1, double y1, int width, int style, int r, int g,
       int b, int filled, int fr, int fg, int fb),
      {
        Module.orviPainter.shape(kind, x0, y0, x1, y1, width, style, r, g, b, filled, fr, fg, fb);
      });
EM_JS(void, JsText,
      (double x, double y, int ascent, int pixels, int codepoint, int r, int g, int b),
      { Module.orviPainter.text(x, y, ascent, pixels, codepoint, r, g, b); });
EM_JS(int, JsAdvance, (int pixels, int codepoint),
      { return Module.orviPainter.advance(pixels, codepoint); });

namespace {

// The whole pixel nearest a position, halves to even, held where the canvas still
// counts right far off the picture.
double WholePixel(double v) { return std::clamp(std::nearbyint(v), -1e8, 1e8); }

}  // namespace

CanvasSurface::CanvasSurface(int width, int height, double dotsPerInch, FontTables tables)
    : width_(std::max(1, width)), height_(std::max(1, height)), dpi_(dotsPerInch), tables_(tables) {
  JsFill(RedOf(BackColor()), GreenOf(BackColor()), BlueOf(BackColor()));
}

double CanvasSurface::PixelX(float x) const {
  return WholePixel(x * (width_ / static_cast<double>(ScaleWidth())));
}
double CanvasSurface::PixelY(float y) const {
  return WholePixel(y * (height_ / static_cast<double>(ScaleHeight())));
}

void CanvasSurface::FillSpans(Color color) {
  if (!spans_.empty()) {
    JsSpans(&spans_.front().y, static_cast<int>(spans_.size()), RedOf(color), GreenOf(color),
            BlueOf(color));
  }
  spans_.clear();
}

void CanvasSurface::Stroke(double ax, double ay, double bx, double by, Color color) {
  if (DrawWidth() > 1) {
    // The pixels every surface covers with this pen, not the canvas's own.
    LineSpans(static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx),
              static_cast<int>(by), DrawWidth(), width_, height_, spans_);
    FillSpans(color);
    return;
  }
  JsLine(ax, ay, bx, by, 1, static_cast<int>(GetDrawStyle()), RedOf(color), GreenOf(color),
         BlueOf(color));
}

void CanvasSurface::Line(float x1, float y1, float x2, float y2, Color color) {
  Stroke(PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2), color);
  MoveCurrentPoint(x2, y2);
}

void CanvasSurface::LineBox(float x1, float y1, float x2, float y2, Color color) {
  const bool filled = GetFillStyle() == FillStyle::Solid;
  JsShape(0, PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2), DrawWidth(),
          static_cast<int>(GetDrawStyle()), RedOf(color), GreenOf(color), BlueOf(color), filled,
          RedOf(FillColor()), GreenOf(FillColor()), BlueOf(FillColor()));
  MoveCurrentPoint(x2, y2);
}

void CanvasSurface::LineTo(float x, float y) {
  Stroke(PixelX(CurrentX()), PixelY(CurrentY()), PixelX(x), PixelY(y), ForeColor());
  MoveCurrentPoint(x, y);
}

void CanvasSurface::LineStep(float dx, float dy) { LineTo(CurrentX() + dx, CurrentY() + dy); }

void CanvasSurface::Circle(float x, float y, float radius, Color color) {
  const double cx = PixelX(x), cy = PixelY(y);
  const double r = WholePixel(std::fabs(radius * (width_ / static_cast<double>(ScaleWidth()))));
  const bool filled = GetFillStyle() == FillStyle::Solid;
  if (DrawWidth() > 1) {
    const int ix = static_cast<int>(cx), iy = static_cast<int>(cy), ir = static_cast<int>(r);
    if (filled) {
      DiscSpans(ix, iy, ir, width_, height_, spans_);
      FillSpans(FillColor());
    }
    RingSpans(ix, iy, ir, DrawWidth(), width_, height_, spans_);
    FillSpans(color);
  } else {
    JsShape(1, cx, cy, r, r, 1, static_cast<int>(GetDrawStyle()), RedOf(color), GreenOf(color),
            BlueOf(color), filled, RedOf(FillColor()), GreenOf(FillColor()), BlueOf(FillColor()));
  }
  MoveCurrentPoint(x, y);
}

int CanvasSurface::PixelsPerEm() const {
  return FontPixelsPerEm(FontSize() > 0 ? FontSize() : 1.0f, dpi_);
}

// The ascent and height from the font's own tables, as the other surfaces take
// them; the advance as the canvas measures the glyph, in whole pixels.
GlyphExtent CanvasSurface::Extent(std::uint8_t glyph) {
  const int em = PixelsPerEm();
  GlyphExtent extent{0, em * 4 / 5, em};
  if (auto face = ScaledGlyphExtent(tables_, 0, em)) extent = *face;
  extent.advance = JsAdvance(em, static_cast<int>(SymbolCodeToUnicode(glyph)));
  if (extent.advance <= 0) extent.advance = em;
  if (extent.height <= 0) extent.height = em;
  return extent;
}

void CanvasSurface::PrintText(std::uint8_t glyph) {
  const char32_t c = SymbolCodeToUnicode(glyph);
  if (c == 0) return;
  const GlyphExtent extent = Extent(glyph);
  JsText(PixelX(CurrentX()), PixelY(CurrentY()), extent.ascent, PixelsPerEm(), static_cast<int>(c),
         RedOf(ForeColor()), GreenOf(ForeColor()), BlueOf(ForeColor()));
}

float CanvasSurface::TextWidth(std::uint8_t glyph) {
  return static_cast<float>(Extent(glyph).advance / (width_ / static_cast<double>(ScaleWidth())));
}

float CanvasSurface::TextHeight(std::uint8_t glyph) {
  return static_cast<float>(Extent(glyph).height / (height_ / static_cast<double>(ScaleHeight())));
}

void CanvasSurface::Cls() {
  JsFill(RedOf(BackColor()), GreenOf(BackColor()), BlueOf(BackColor()));
  MoveCurrentPoint(0, 0);
}

void CanvasSurface::SetBackColor(Color c) {
  Surface::SetBackColor(c);
  JsFill(RedOf(c), GreenOf(c), BlueOf(c));
}

}  // namespace orvi
