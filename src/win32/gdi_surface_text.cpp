// SPDX-License-Identifier: MIT
// The GDI surface's glyphs: a font of the symbol face where the system has one that
// holds the glyph, else its Unicode character in a face that has it, measured from
// the font's own tables, and drawn by glyph index.
#include "win32/gdi_surface.h"

#include <string>
#include <utility>

#include "engine/font_cmap.h"
#include "engine/symbol_glyphs.h"
#include "settings/names.h"
#include "win32/gdi_color.h"
#include "win32/wide_text.h"

namespace orvi {

namespace {

// Faces tried, in order, for a glyph the symbol font lacks: the system's symbol
// face since Windows 7, then the free face that covers the same glyphs.
constexpr const wchar_t* kUnicodeFaces[] = {L"Segoe UI Symbol", L"Symbola"};

bool SameFace(HDC dc, const std::wstring& face) {
  wchar_t actual[LF_FACESIZE] = {};
  if (GetTextFaceW(dc, LF_FACESIZE, actual) <= 0) return false;
  return CompareStringOrdinal(actual, -1, face.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// One of the selected font's tables, by its tag; empty when the font has none.
std::string FontTable(HDC dc, const char (&tag)[5]) {
  const DWORD name = static_cast<DWORD>(tag[0]) | (static_cast<DWORD>(tag[1]) << 8) |
                     (static_cast<DWORD>(tag[2]) << 16) | (static_cast<DWORD>(tag[3]) << 24);
  const DWORD size = GetFontData(dc, name, 0, nullptr, 0);
  if (size == GDI_ERROR || size > (1u << 24)) return {};
  std::string bytes(size, '\0');
  if (GetFontData(dc, name, 0, bytes.data(), size) != size) return {};
  return bytes;
}

// The glyph index of a character from the selected font's character map; 0 when
// the font does not map it. GDI's own lookup takes UTF-16 units one by one and so
// cannot find characters beyond U+FFFF.
WORD CmapGlyph(HDC dc, char32_t ch) {
  const std::string cmap = FontTable(dc, "cmap");
  return CmapGlyphIndex({reinterpret_cast<const std::uint8_t*>(cmap.data()), cmap.size()}, ch);
}

}  // namespace

int GdiSurface::FontPixelHeight() const {
  return FontPixelsPerEm(FontSize() > 0 ? FontSize() : 1.0, dpi_);
}

void GdiSurface::DropFonts() {
  fontSlot_.Select(GetStockObject(SYSTEM_FONT));
  fonts_.clear();
  glyphs_.clear();
}

GdiSurface::GlyphFont GdiSurface::FontFor(std::uint8_t glyph) {
  if (auto it = glyphs_.find(glyph); it != glyphs_.end()) return it->second;

  // A font of this face at the current size, or nullptr when the system has no
  // such face (GDI would quietly hand over another one).
  auto fontOf = [this](const std::wstring& face, bool symbol) -> HFONT {
    if (auto it = fonts_.find(face); it != fonts_.end()) return it->second.get();
    LOGFONTW lf{};
    lf.lfHeight = -FontPixelHeight();
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = symbol ? SYMBOL_CHARSET : DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    GdiFont font(CreateFontIndirectW(&lf));
    if (font) {
      fontSlot_.Select(font.get());
      if (!SameFace(dc_.get(), face)) {
        fontSlot_.Select(GetStockObject(SYSTEM_FONT));
        font.Reset();
      }
    }
    return (fonts_[face] = std::move(font)).get();
  };

  GlyphFont found;
  const std::wstring symbolFace = FontName().empty() ? Widen(kSymbolFaceName) : Widen(FontName());
  if (HFONT font =
          fontOf(symbolFace, NamesEqual(FontName(), kSymbolFaceName) || FontName().empty())) {
    fontSlot_.Select(font);
    // A symbol font maps its codes either as they are or in the private range at
    // U+F000; missing glyphs come back marked.
    for (const WCHAR ch : {static_cast<WCHAR>(glyph), static_cast<WCHAR>(0xF000 | glyph)}) {
      WORD index = 0xFFFF;
      if (GetGlyphIndicesW(dc_.get(), &ch, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
          index != 0xFFFF && index != 0) {
        found = GlyphFont{font, index, true};
        break;
      }
    }
  }
  const char32_t unicode = SymbolCodeToUnicode(glyph);
  if (!found.font && unicode != 0) {
    for (const wchar_t* face : kUnicodeFaces) {
      HFONT font = fontOf(face, false);
      if (!font) continue;
      fontSlot_.Select(font);
      if (const WORD index = CmapGlyph(dc_.get(), unicode); index != 0) {
        found = GlyphFont{font, index, false};
        break;
      }
    }
  }
  if (found.font) MeasureGlyph(found);
  glyphs_[glyph] = found;
  return found;
}

void GdiSurface::MeasureGlyph(GlyphFont& g) {
  fontSlot_.Select(g.font);
  const std::string head = FontTable(dc_.get(), "head"), hhea = FontTable(dc_.get(), "hhea"),
                    hmtx = FontTable(dc_.get(), "hmtx"), os2 = FontTable(dc_.get(), "OS/2");
  if (const auto e =
          ScaledGlyphExtent(FontTables{head, hhea, hmtx, os2}, g.index, FontPixelHeight())) {
    g.advance = e->advance;
    g.ascent = e->ascent;
    g.height = e->height;
    return;
  }
  // A font without those tables: what GDI measures.
  TEXTMETRICW tm{};
  GetTextMetricsW(dc_.get(), &tm);
  WORD index = g.index;
  SIZE size{};
  GetTextExtentPointI(dc_.get(), &index, 1, &size);
  g.advance = size.cx > 0 ? size.cx : FontPixelHeight();
  g.ascent = tm.tmAscent;
  g.height = tm.tmHeight > 0 ? tm.tmHeight : FontPixelHeight();
}

void GdiSurface::PrintText(std::uint8_t glyph) {
  const GlyphFont g = FontFor(glyph);
  const POINT topLeft = ToPixels(CurrentX(), CurrentY());
  // No font holds the glyph: nothing is drawn rather than a box.
  if (!g.font) return;
  fontSlot_.Select(g.font);
  SetTextColor(dc_.get(), ToColorRef(ForeColor()));
  WORD index = g.index;
  ExtTextOutW(dc_.get(), topLeft.x, topLeft.y + g.ascent, ETO_GLYPH_INDEX, nullptr,
              reinterpret_cast<LPCWSTR>(&index), 1, nullptr);
  // Glyphs may reach a little beyond their cell.
  const LONG slack = g.height / 4 + 2;
  Touched(RECT{topLeft.x - slack, topLeft.y - slack, topLeft.x + g.advance + slack,
               topLeft.y + g.height + slack});
}

float GdiSurface::TextWidth(std::uint8_t glyph) {
  const GlyphFont g = FontFor(glyph);
  return static_cast<float>((g.font ? g.advance : FontPixelHeight()) / PixelsPerUnitX());
}

float GdiSurface::TextHeight(std::uint8_t glyph) {
  const GlyphFont g = FontFor(glyph);
  return static_cast<float>((g.font ? g.height : FontPixelHeight()) / PixelsPerUnitY());
}

void GdiSurface::SetFontSize(float points) {
  const bool changed = points != FontSize();
  Surface::SetFontSize(points);
  if (changed) DropFonts();
}

void GdiSurface::SetFontName(const std::string& name) {
  const bool changed = name != FontName();
  Surface::SetFontName(name);
  if (changed) DropFonts();
}

}  // namespace orvi
