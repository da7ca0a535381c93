// SPDX-License-Identifier: MIT
#include "web/canvas_surface.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "settings/store.h"

namespace orvi {

// The page's painter (web/orvi-page.js) does the canvas's own calls.
EM_JS(void, JsFill, (int r, int g, int b), { Module.orviPainter.fill(r, g, b); });
// The heap is viewed as 32-bit integers, so the byte address is divided by four: two runs at
// address 4096 are elements 1024 up to 1030. PixelSpan has to stay three such integers with y
// first. The subarray is a view and not a copy, and FillRuns clears the vector right after the
// call.
EM_JS(void, JsSpans, (const int* spans, int count, int r, int g, int b), {
  Module.orviPainter.spans(HEAP32.subarray(spans >> 2, (spans >> 2) + 3 * count), r, g, b);
});
// Kind 0 is a box given by two corners; kind 1 is a circle given by its centre and then its radius
// twice.
EM_JS(void, JsShape,
      (int kind, double x0, double y0, double x1, double y1, int width, int style, int r, int g,
       int b, int filled, int fr, int fg, int fb),
      {
        Module.orviPainter.shape(kind, x0, y0, x1, y1, width, style, r, g, b, filled, fr, fg, fb);
      });
EM_JS(void, JsText,
      (double x, double y, int ascent, int pixels, int codepoint, int r, int g, int b),
      { Module.orviPainter.text(x, y, ascent, pixels, codepoint, r, g, b); });

namespace {

// The whole pixel nearest a position, halves to even, held where the canvas still
// counts right far off the picture.
double WholePixel(double v) { return std::clamp(std::nearbyint(v), -1e8, 1e8); }

}  // namespace

CanvasSurface::CanvasSurface(int width, int height, double dotsPerInch,
                             std::span<const std::uint8_t> fontFile)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      dpi_(dotsPerInch),
      face_(ReadFontFile(fontFile).value_or(FontFileTables{})) {
  JsFill(RedOf(BackColor()), GreenOf(BackColor()), BlueOf(BackColor()));
}

// With 1920 pixels for a scale width of 7680, a unit is a quarter pixel: 10 gives 2.5 and lands on
// 2, 14 gives 3.5 and lands on 4.
double CanvasSurface::PixelX(float x) const {
  return WholePixel(x * (width_ / static_cast<double>(ScaleWidth())));
}
double CanvasSurface::PixelY(float y) const {
  return WholePixel(y * (height_ / static_cast<double>(ScaleHeight())));
}

void CanvasSurface::FillRuns(std::vector<PixelSpan>& runs, Color color) {
  // An empty vector has no front element to point at, so nothing is sent for it.
  if (!runs.empty()) {
    JsSpans(&runs.front().y, static_cast<int>(runs.size()), RedOf(color), GreenOf(color),
            BlueOf(color));
  }
  runs.clear();
}

void CanvasSurface::FillSpans(Color color) { FillRuns(spans_, color); }

// The pixels the other surfaces cover with this pen, not the canvas's own, which
// smooths every line.
void CanvasSurface::Stroke(double ax, double ay, double bx, double by, Color color) {
  // The casts lose nothing: the callers pass results of WholePixel, which are whole and within
  // 1e8, so they fit an int.
  const int x1 = static_cast<int>(ax), y1 = static_cast<int>(ay), x2 = static_cast<int>(bx),
            y2 = static_cast<int>(by);
  // A pen wider than one pixel draws solid, since the draw style is not looked at here.
  if (DrawWidth() > 1) {
    LineSpans(x1, y1, x2, y2, DrawWidth(), width_, height_, spans_);
  } else {
    // A solid pen takes in both end points; a dashed one ends flat, before the last.
    const DrawStyle style = GetDrawStyle();
    ThinLineSpans(x1, y1, x2, y2, style == DrawStyle::Solid, ThinPenDashes(style), width_, height_,
                  spans_);
  }
  FillSpans(color);
}

void CanvasSurface::Line(float x1, float y1, float x2, float y2, Color color) {
  Stroke(PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2), color);
  MoveCurrentPoint(x2, y2);
}

void CanvasSurface::LineBox(float x1, float y1, float x2, float y2, Color color) {
  const bool filled = GetFillStyle() == FillStyle::Solid;
  // Only the thin solid outline is worked out as runs; wide or dashed boxes go to the page's
  // painter.
  if (DrawWidth() <= 1 && GetDrawStyle() == DrawStyle::Solid) {
    // Without a solid fill the inside pointer is null, inside_ stays empty and the FillRuns below
    // sends nothing.
    ThinBoxSpans(static_cast<int>(PixelX(x1)), static_cast<int>(PixelY(y1)),
                 static_cast<int>(PixelX(x2)), static_cast<int>(PixelY(y2)), width_, height_,
                 spans_, filled ? &inside_ : nullptr);
    FillRuns(inside_, FillColor());
    FillSpans(color);
  } else {
    JsShape(0, PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2), DrawWidth(),
            static_cast<int>(GetDrawStyle()), RedOf(color), GreenOf(color), BlueOf(color), filled,
            RedOf(FillColor()), GreenOf(FillColor()), BlueOf(FillColor()));
  }
  MoveCurrentPoint(x2, y2);
}

void CanvasSurface::LineTo(float x, float y) {
  // The start is the current point, so the stroke has to come before the move. That point is kept
  // in the caller's units, unrounded, so a chain of short steps does not gather rounding errors.
  Stroke(PixelX(CurrentX()), PixelY(CurrentY()), PixelX(x), PixelY(y), ForeColor());
  MoveCurrentPoint(x, y);
}

void CanvasSurface::LineStep(float dx, float dy) { LineTo(CurrentX() + dx, CurrentY() + dy); }

void CanvasSurface::Circle(float x, float y, float radius, Color color) {
  const double cx = PixelX(x), cy = PixelY(y);
  // The horizontal scale alone sets the radius, so the circle stays round where the two axes scale
  // differently. A negative radius counts as its absolute value.
  const double r = WholePixel(std::fabs(radius * (width_ / static_cast<double>(ScaleWidth()))));
  const bool filled = GetFillStyle() == FillStyle::Solid;
  const int ix = static_cast<int>(cx), iy = static_cast<int>(cy), ir = static_cast<int>(r);
  if (DrawWidth() > 1) {
    // The disc goes first so that the ring lies over its rim. Both use spans_, which FillSpans
    // empties in between.
    if (filled) {
      DiscSpans(ix, iy, ir, width_, height_, spans_);
      FillSpans(FillColor());
    }
    RingSpans(ix, iy, ir, DrawWidth(), width_, height_, spans_);
    FillSpans(color);
  } else if (GetDrawStyle() == DrawStyle::Solid) {
    ThinRingSpans(ix, iy, ir, width_, height_, spans_, filled ? &inside_ : nullptr);
    FillRuns(inside_, FillColor());
    FillSpans(color);
  } else {
    // The width is a plain 1, as wider pens were handled above.
    JsShape(1, cx, cy, r, r, 1, static_cast<int>(GetDrawStyle()), RedOf(color), GreenOf(color),
            BlueOf(color), filled, RedOf(FillColor()), GreenOf(FillColor()), BlueOf(FillColor()));
  }
  MoveCurrentPoint(x, y);
}

int CanvasSurface::PixelsPerEm() const {
  // A font size of zero or less is measured as 1.
  return FontPixelsPerEm(FontSize() > 0 ? FontSize() : 1.0f, dpi_);
}

// From the font's own tables, as the other surfaces measure the same face.
GlyphExtent CanvasSurface::Extent(std::uint8_t glyph) {
  const int em = PixelsPerEm();
  // A glyph the tables cannot measure gets figures made from the em: at 20 pixels the ascent is 16
  // and the height 20, and the zero advance becomes 20 below.
  GlyphExtent extent = FaceCharacterExtent(face_, SymbolCodeToUnicode(glyph), em)
                           .value_or(GlyphExtent{0, em * 4 / 5, em});
  if (extent.advance <= 0) extent.advance = em;
  if (extent.height <= 0) extent.height = em;
  return extent;
}

void CanvasSurface::PrintText(std::uint8_t glyph) {
  const char32_t c = SymbolCodeToUnicode(glyph);
  // A code with no Unicode counterpart draws nothing.
  if (c == 0) return;
  const GlyphExtent extent = Extent(glyph);
  JsText(PixelX(CurrentX()), PixelY(CurrentY()), extent.ascent, PixelsPerEm(), static_cast<int>(c),
         RedOf(ForeColor()), GreenOf(ForeColor()), BlueOf(ForeColor()));
}

float CanvasSurface::TextWidth(std::uint8_t glyph) {
  // Turns pixels back into the caller's units, the reverse of PixelX without its rounding: an
  // advance of 20 pixels at a quarter pixel a unit is 80.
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
  // The base class takes the colour, then the canvas gets the same fill as in Cls, so a new back
  // colour also wipes the picture.
  Surface::SetBackColor(c);
  JsFill(RedOf(c), GreenOf(c), BlueOf(c));
}

}  // namespace orvi
