// SPDX-License-Identifier: MIT
// The surface on the page's canvas: a 2D context at the canvas's device pixels,
// points and radii on whole pixels, lines as the pixel runs every surface fills,
// glyphs in the symbol font the page carries.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/font_file.h"
#include "engine/pen_spans.h"
#include "engine/surface.h"
#include "engine/symbol_glyphs.h"

namespace orvi {

class CanvasSurface final : public Surface {
 public:
  // A canvas of width x height device pixels at this many dots per inch; the tables
  // of the page's font file, which must outlive the surface, measure the glyphs.
  CanvasSurface(int width, int height, double dotsPerInch, std::span<const std::uint8_t> fontFile);

  void Line(float x1, float y1, float x2, float y2, Color color) override;
  void LineBox(float x1, float y1, float x2, float y2, Color color) override;
  void LineTo(float x, float y) override;
  void LineStep(float dx, float dy) override;
  void Circle(float x, float y, float radius, Color color) override;
  void PrintText(std::uint8_t glyph) override;
  float TextWidth(std::uint8_t glyph) override;
  float TextHeight(std::uint8_t glyph) override;
  void Cls() override;
  void SetBackColor(Color c) override;

 private:
  double PixelX(float x) const;
  double PixelY(float y) const;
  void Stroke(double ax, double ay, double bx, double by, Color color);
  // Fills the runs and forgets them.
  static void FillRuns(std::vector<PixelSpan>& runs, Color color);
  void FillSpans(Color color);
  int PixelsPerEm() const;
  GlyphExtent Extent(std::uint8_t glyph);

  int width_, height_;
  double dpi_;
  FontFileTables face_;
  std::vector<PixelSpan> spans_;
  // The inside of a one-pixel box or ring, filled before its outline.
  std::vector<PixelSpan> inside_;
};

}  // namespace orvi
