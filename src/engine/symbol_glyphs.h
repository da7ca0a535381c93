// SPDX-License-Identifier: MIT
// The symbol font the figures print from, and the Unicode characters that encode
// the same glyphs, for surfaces that draw them with another font.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvi {

// The face the figures ask for by name.
inline constexpr const char* kSymbolFaceName = "Wingdings";

// The character for a glyph code; 0 for a code the figures never print.
char32_t SymbolCodeToUnicode(std::uint8_t code);

// The size of the font's em in whole device pixels: points at this density,
// rounded half to even, at least 1. Every surface draws and measures glyphs at
// this size, so that one glyph measures the same on all of them.
int FontPixelsPerEm(double points, double dotsPerInch);

// The raw bytes of the TrueType tables a glyph's extent comes from, as the font
// file holds them; an empty table is one the font lacks.
struct FontTables {
  std::string_view head, hhea, hmtx, os2;
};

// A glyph's extent in whole pixels: its advance, and the font's ascent and line
// height (the Windows ascent and descent of the font's OS/2 table, else those of
// its horizontal header), each scaled to the em and rounded half to even on its
// own. Nothing when the tables do not hold them.
struct GlyphExtent {
  int advance = 0;
  int ascent = 0;
  int height = 0;
};
std::optional<GlyphExtent> ScaledGlyphExtent(const FontTables& tables, unsigned glyphIndex,
                                             int pixelsPerEm);

}  // namespace orvi
