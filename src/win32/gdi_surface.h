// SPDX-License-Identifier: MIT
// A Surface that draws with GDI into a bitmap kept in a memory device context; a
// window repaints from it on WM_PAINT, and each drawing call invalidates only the
// pixels it touched. The logical scale maps each axis of the bitmap on its own;
// pens are whole pixels wide with round ends and joins, or the classic one-pixel
// dash patterns. Glyph codes are drawn in the symbol font where the system has
// one holding them, else as their Unicode characters in a font that has them.
#pragma once

#include "win32/gdi_handles.h"
#include "win32/windows_api.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/pen_spans.h"
#include "engine/surface.h"

namespace orvi {

class GdiSurface : public Surface {
 public:
  // width and height in pixels; dotsPerInch turns font points into pixels.
  GdiSurface(int width, int height, int dotsPerInch = 96);
  ~GdiSurface() override;
  GdiSurface(const GdiSurface&) = delete;
  GdiSurface& operator=(const GdiSurface&) = delete;

  void Line(float x1, float y1, float x2, float y2, Color color) override;
  void LineBox(float x1, float y1, float x2, float y2, Color color) override;
  void LineTo(float x, float y) override;
  void LineStep(float dx, float dy) override;
  void Circle(float x, float y, float radius, Color color) override;
  void PrintText(std::uint8_t glyph) override;
  float TextWidth(std::uint8_t glyph) override;
  float TextHeight(std::uint8_t glyph) override;

  void SetFontSize(float points) override;
  void SetFontName(const std::string& name) override;

  // Font points to pixels from now on (a window's density, say).
  void SetDotsPerInch(int dotsPerInch);
  int DotsPerInch() const { return dpi_; }

  // The window that shows the bitmap: it is told of every touched rectangle and
  // becomes the surface's handle. nullptr detaches it.
  void AttachWindow(HWND window);
  // Copies the bitmap's part in `area` onto a device context.
  void Paint(HDC target, const RECT& area) const;
  // Answers WM_PAINT of a window that shows the surface: what it lost, from the bitmap.
  void PaintWindow(HWND window) const;
  // A new size keeps nothing: the bitmap is refilled with the back colour.
  void Resize(int width, int height);
  // The memory device context, for copying a picture in; call Touched afterwards.
  HDC MemoryDc() const { return dc_.get(); }
  void Touched(const RECT& pixels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The colour of one pixel of the bitmap (for tests and tools).
  Color PixelAt(int x, int y) const;
  // Pixels touched since the last call, and forget them; empty when none.
  RECT TakeDirtyRect();

  // How a glyph is drawn: the font and its glyph index, and its extent in whole
  // pixels (from the font's tables, as the image surface measures it); font is
  // nullptr when no font on the system holds it.
  struct GlyphFont {
    HFONT font = nullptr;
    WORD index = 0;
    bool symbolFont = false;
    int advance = 0;
    int ascent = 0;
    int height = 0;
  };
  GlyphFont FontFor(std::uint8_t glyph);

 private:
  struct PenKey {
    Color color;
    int width;
    DrawStyle style;
    bool operator==(const PenKey&) const = default;
  };

  double PixelsPerUnitX() const;
  double PixelsPerUnitY() const;
  POINT ToPixels(float x, float y) const;
  void UsePen(Color outline);
  void UseBrush();
  // Wide pens draw the runs of pixels that the image surface draws too.
  void FillSpans(Color color);
  void StrokeLine(POINT a, POINT b, Color color);
  void TouchSpan(POINT a, POINT b, int extra);
  void Fill(Color c) override;
  void DropFonts();
  void CreateBitmap(int width, int height);
  void MeasureGlyph(GlyphFont& g);
  int FontPixelHeight() const;

  HWND window_ = nullptr;
  // The objects before the selections that hold them, so that the selections end
  // (and the context holds its own objects again) before the objects are deleted.
  CompatibleDc dc_{CreateCompatibleDC(nullptr)};
  GdiBitmap bitmap_;
  std::uint32_t* bits_ = nullptr;
  int width_ = 1, height_ = 1;
  int dpi_;
  RECT dirty_{0, 0, 0, 0};

  GdiPen pen_;
  PenKey penKey_{0, 0, DrawStyle::Solid};
  GdiBrush brush_;
  Color brushColor_ = 0;
  bool brushHollow_ = true;

  // Fonts by face name at the current size (null where the system lacks the face),
  // and the glyphs found in them.
  std::map<std::wstring, GdiFont> fonts_;
  std::map<std::uint8_t, GlyphFont> glyphs_;

  Selection bitmapSlot_{dc_.get()};
  Selection penSlot_{dc_.get()};
  Selection brushSlot_{dc_.get()};
  Selection fontSlot_{dc_.get()};
  std::vector<PixelSpan> spans_;
};

// The density a window shows at (its monitor's, where the system tells), else the
// screen's; 96 when neither answers.
int DotsPerInchOf(HWND window);

}  // namespace orvi
