// SPDX-License-Identifier: MIT
// The GDI surface's bitmap and its size and density, the pixels each drawing call
// touched, and its shapes: pens, brushes, and the lines, boxes and circles.
#include "win32/gdi_surface.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/pen_spans.h"
#include "win32/entry_point.h"
#include "win32/gdi_color.h"

namespace orvi {

namespace {

// Clamps before the cast, because converting a double outside int's range is undefined. The limit
// of 1e8 also leaves room for later sums: a centre plus a radius reaches at most 2e8, well inside
// 32 bits.
int Round(double v) {
  const double r = std::nearbyint(v);
  if (r > 1e8) return 100000000;
  if (r < -1e8) return -100000000;
  return static_cast<int>(r);
}

// The classic one-pixel pen styles of GDI.
int CosmeticStyle(DrawStyle style) {
  switch (style) {
    case DrawStyle::Dash:
      return PS_DASH;
    case DrawStyle::Dot:
      return PS_DOT;
    case DrawStyle::DashDot:
      return PS_DASHDOT;
    case DrawStyle::DashDotDot:
      return PS_DASHDOTDOT;
    case DrawStyle::Solid:
      break;
  }
  return PS_SOLID;
}

}  // namespace

GdiSurface::GdiSurface(int width, int height, int dotsPerInch) : dpi_(dotsPerInch) {
  SetBkMode(dc_.get(), TRANSPARENT);  // dash gaps and glyph cells show what is below
  // Glyphs stand on a baseline of the surface's own measure, the font's ascent
  // below the current point.
  SetTextAlign(dc_.get(), TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  CreateBitmap(width, height);
  Fill(BackColor());
}

// The selections end first and put the context's own objects back; then the
// surface's objects are deleted, and the context last.
GdiSurface::~GdiSurface() = default;

void GdiSurface::CreateBitmap(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiBitmap made(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!made) {
    // Too large for the system: a one-pixel picture keeps the engine going.
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = -1;
    width_ = height_ = 1;
    made.Reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  }
  bitmapSlot_.Select(made.get());
  bitmap_ = std::move(made);
  bits_ = static_cast<std::uint32_t*>(bits);
}

void GdiSurface::Resize(int width, int height) {
  CreateBitmap(width, height);
  // The old rectangle refers to the former size. Clearing it first lets Fill mark exactly the new
  // area as touched.
  dirty_ = RECT{0, 0, 0, 0};
  Fill(BackColor());
}

void GdiSurface::SetDotsPerInch(int dotsPerInch) {
  if (dotsPerInch <= 0 || dotsPerInch == dpi_) return;
  dpi_ = dotsPerInch;
  // Cached fonts were made for the old pixel height; the next glyph request builds them anew.
  DropFonts();
}

int DotsPerInchOf(HWND window) {
  // Windows 10 1607 and later know each window's monitor.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = EntryPoint<DpiForWindow>(L"user32.dll", "GetDpiForWindow");
  if (dpiForWindow && window) {
    const UINT dpi = dpiForWindow(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  const ScreenDc screen(GetDC(nullptr));
  const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  return dpi > 0 ? dpi : 96;
}

void GdiSurface::AttachWindow(HWND window) {
  window_ = window;
  SetHwnd(static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window)));
}

void GdiSurface::Paint(HDC target, const RECT& area) const {
  BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc_.get(),
         area.left, area.top, SRCCOPY);
}

void GdiSurface::PaintWindow(HWND window) const {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  Paint(dc, ps.rcPaint);
  EndPaint(window, &ps);
}

// Each axis has its own factor: a bitmap 800 pixels wide with a scale width of 400 gives 2 pixels
// per unit horizontally, whatever the vertical factor is.
double GdiSurface::PixelsPerUnitX() const { return width_ / static_cast<double>(ScaleWidth()); }
double GdiSurface::PixelsPerUnitY() const { return height_ / static_cast<double>(ScaleHeight()); }

POINT GdiSurface::ToPixels(float x, float y) const {
  return POINT{Round(x * PixelsPerUnitX()), Round(y * PixelsPerUnitY())};
}

// Clips to the bitmap, then records the area twice: in dirty_ for TakeDirtyRect and as an invalid
// region of the attached window. Anything wholly outside the bitmap is dropped.
void GdiSurface::Touched(const RECT& pixels) {
  RECT r{std::max(pixels.left, 0L), std::max(pixels.top, 0L),
         std::min(pixels.right, static_cast<LONG>(width_)),
         std::min(pixels.bottom, static_cast<LONG>(height_))};
  if (r.left >= r.right || r.top >= r.bottom) return;
  // An empty dirty_ is replaced instead of joined, and left >= right is the sign of emptiness.
  if (dirty_.left >= dirty_.right) {
    dirty_ = r;
  } else {
    UnionRect(&dirty_, &dirty_, &r);
  }
  // A window that is gone simply takes no more repaints.
  if (window_) InvalidateRect(window_, &r, FALSE);
}

void GdiSurface::TouchSpan(POINT a, POINT b, int extra) {
  // Half the pen's width plus 2 pixels covers round ends and rounding. With a width of 5 and extra
  // 0 the margin is 4, so a span from x = 10 to 20 marks 6 up to, but not including, 25.
  const LONG margin = DrawWidth() / 2 + 2 + extra;
  Touched(RECT{std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin,
               std::max(a.x, b.x) + margin + 1, std::max(a.y, b.y) + margin + 1});
}

RECT GdiSurface::TakeDirtyRect() {
  const RECT r = dirty_;
  dirty_ = RECT{0, 0, 0, 0};
  return r;
}

Color GdiSurface::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !bits_) return 0;
  // GDI may hold drawing calls back in a batch. Reading the memory directly without flushing could
  // show pixels from before the last calls.
  GdiFlush();
  // Rows are 32 bits per pixel without padding, so y * width_ + x is the index. Each value holds
  // red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
  const std::uint32_t bgra = bits_[static_cast<std::size_t>(y) * width_ + x];
  return Rgb((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
}

void GdiSurface::UsePen(Color outline) {
  const PenKey key{outline, DrawWidth(), DrawWidth() == 1 ? GetDrawStyle() : DrawStyle::Solid};
  if (pen_ && key == penKey_) return;
  GdiPen made;
  if (key.style != DrawStyle::Solid || key.width == 1) {
    made.Reset(CreatePen(CosmeticStyle(key.style), 1, ToColorRef(outline)));
  } else {
    LOGBRUSH lb{BS_SOLID, ToColorRef(outline), 0};
    made.Reset(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                            static_cast<DWORD>(key.width), &lb, 0, nullptr));
  }
  if (!made) made.Reset(CreatePen(PS_SOLID, key.width, ToColorRef(outline)));
  // The new pen is in the context before the old one is deleted.
  penSlot_.Select(made.get());
  pen_ = std::move(made);
  penKey_ = key;
}

void GdiSurface::UseBrush() {
  const bool hollow = GetFillStyle() == FillStyle::Transparent;
  if (hollow) {
    brushSlot_.Select(GetStockObject(NULL_BRUSH));
    brushHollow_ = true;
    return;
  }
  if (!brush_ || brushColor_ != FillColor()) {
    GdiBrush made(CreateSolidBrush(ToColorRef(FillColor())));
    brushSlot_.Select(made.get());
    brush_ = std::move(made);
    brushColor_ = FillColor();
  } else if (brushHollow_) {
    brushSlot_.Select(brush_.get());
  }
  brushHollow_ = false;
}

void GdiSurface::Fill(Color c) {
  const GdiBrush brush(CreateSolidBrush(ToColorRef(c)));
  RECT all{0, 0, width_, height_};
  FillRect(dc_.get(), &all, brush.get());
  Touched(all);
}

void GdiSurface::FillSpans(Color color) {
  if (bits_) {
    // Straight into the section's rows (top down, blue in the low byte), once GDI
    // has finished what it still holds for them.
    GdiFlush();
    const std::uint32_t pixel = (static_cast<std::uint32_t>(RedOf(color)) << 16) |
                                (static_cast<std::uint32_t>(GreenOf(color)) << 8) | BlueOf(color);
    for (const PixelSpan& s : spans_) {
      std::uint32_t* row = bits_ + static_cast<std::size_t>(s.y) * static_cast<std::size_t>(width_);
      std::fill(row + s.x0, row + s.x1, pixel);
    }
  } else {
    const GdiBrush brush(CreateSolidBrush(ToColorRef(color)));
    for (const PixelSpan& s : spans_) {
      const RECT r{s.x0, s.y, s.x1, s.y + 1};
      FillRect(dc_.get(), &r, brush.get());
    }
  }
  spans_.clear();
}

void GdiSurface::StrokeLine(POINT a, POINT b, Color color) {
  if (DrawWidth() > 1) {
    // The pixels every surface covers with this pen, rather than the driver's own
    // wide pen, whose ends and edges differ from one rasteriser to the next.
    LineSpans(a.x, a.y, b.x, b.y, DrawWidth(), width_, height_, spans_);
    FillSpans(color);
    return;
  }
  UsePen(color);
  MoveToEx(dc_.get(), a.x, a.y, nullptr);
  ::LineTo(dc_.get(), b.x, b.y);
  if (GetDrawStyle() == DrawStyle::Solid) SetPixelV(dc_.get(), b.x, b.y, ToColorRef(color));
}

void GdiSurface::Line(float x1, float y1, float x2, float y2, Color color) {
  const POINT a = ToPixels(x1, y1), b = ToPixels(x2, y2);
  StrokeLine(a, b, color);
  TouchSpan(a, b, 0);
  MoveCurrentPoint(x2, y2);
}

void GdiSurface::LineBox(float x1, float y1, float x2, float y2, Color color) {
  const POINT a = ToPixels(x1, y1), b = ToPixels(x2, y2);
  UsePen(color);
  UseBrush();
  // GDI leaves out the right and bottom edges; the box includes both corners.
  ::Rectangle(dc_.get(), std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
              std::max(a.y, b.y) + 1);
  TouchSpan(a, b, 1);
  MoveCurrentPoint(x2, y2);
}

void GdiSurface::LineTo(float x, float y) {
  const POINT a = ToPixels(CurrentX(), CurrentY()), b = ToPixels(x, y);
  StrokeLine(a, b, ForeColor());
  TouchSpan(a, b, 0);
  MoveCurrentPoint(x, y);
}

void GdiSurface::LineStep(float dx, float dy) { LineTo(CurrentX() + dx, CurrentY() + dy); }

void GdiSurface::Circle(float x, float y, float radius, Color color) {
  const POINT c = ToPixels(x, y);
  // Circular in pixels: the radius is measured in horizontal units.
  const int r = Round(std::fabs(radius * PixelsPerUnitX()));
  if (DrawWidth() > 1) {
    if (GetFillStyle() == FillStyle::Solid) {
      DiscSpans(c.x, c.y, r, width_, height_, spans_);
      FillSpans(FillColor());
    }
    RingSpans(c.x, c.y, r, DrawWidth(), width_, height_, spans_);
    FillSpans(color);
  } else {
    UsePen(color);
    UseBrush();
    ::Ellipse(dc_.get(), c.x - r, c.y - r, c.x + r + 1, c.y + r + 1);
  }
  TouchSpan(POINT{c.x - r, c.y - r}, POINT{c.x + r, c.y + r}, 1);
  MoveCurrentPoint(x, y);
}

}  // namespace orvi
