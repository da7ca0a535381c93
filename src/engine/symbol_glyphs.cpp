// SPDX-License-Identifier: MIT
#include "engine/symbol_glyphs.h"

#include <algorithm>
#include <cmath>

namespace orvi {

char32_t SymbolCodeToUnicode(std::uint8_t code) {
  switch (code) {
    case 0xAA:
      return U'\U00002726';  // black four pointed star
    case 0xAB:
      return U'\U00002605';  // black star
    case 0xAC:
      return U'\U00002736';  // six pointed black star
    case 0xAD:
      return U'\U00002734';  // eight pointed black star
    case 0xAE:
      return U'\U00002739';  // twelve pointed black star
    case 0xD1:
      return U'\U0001F650';  // north west pointing leaf
    case 0xCD:
      return U'\U0001F655';  // turned south west pointing leaf
    case 0x9A:
      return U'\U0001F65E';  // heavy north east pointing vine leaf
    case 0xCB:
      return U'\U0001F668';  // hollow quilt square ornament
    case 0x9B:
      return U'\U0001F65C';  // heavy north west pointing vine leaf
    case 0xD0:
      return U'\U0001F656';  // turned north east pointing leaf
    case 0xD4:
      return U'\U0001F653';  // south east pointing leaf
    default:
      return 0;
  }
}

int FontPixelsPerEm(double points, double dotsPerInch) {
  const double px = std::nearbyint(points * dotsPerInch / 72.0);
  if (!(px >= 1)) return 1;
  return px > 100000 ? 100000 : static_cast<int>(px);
}

namespace {

// Big-endian fields of a table; nothing when the table is too short for them.
std::optional<unsigned> U16(std::string_view table, std::size_t at) {
  if (at + 2 > table.size()) return std::nullopt;
  return (static_cast<unsigned>(static_cast<unsigned char>(table[at])) << 8) |
         static_cast<unsigned char>(table[at + 1]);
}
std::optional<int> S16(std::string_view table, std::size_t at) {
  const auto u = U16(table, at);
  if (!u) return std::nullopt;
  return *u >= 0x8000 ? static_cast<int>(*u) - 0x10000 : static_cast<int>(*u);
}

int Scaled(double fontUnits, int pixelsPerEm, unsigned unitsPerEm) {
  return static_cast<int>(std::nearbyint(fontUnits * pixelsPerEm / unitsPerEm));
}

}  // namespace

std::optional<GlyphExtent> ScaledGlyphExtent(const FontTables& tables, unsigned glyphIndex,
                                             int pixelsPerEm) {
  const auto unitsPerEm = U16(tables.head, 18);
  const auto metrics = U16(tables.hhea, 34);  // numberOfHMetrics
  if (!unitsPerEm || *unitsPerEm < 16 || !metrics || *metrics == 0) return std::nullopt;
  // Glyphs past the last full metric share its advance.
  const unsigned entry = std::min(glyphIndex, *metrics - 1);
  const auto advance = U16(tables.hmtx, 4 * static_cast<std::size_t>(entry));
  if (!advance) return std::nullopt;

  std::optional<int> ascent, descent;
  if (const auto a = U16(tables.os2, 74), d = U16(tables.os2, 76); a && d && *a + *d > 0) {
    ascent = static_cast<int>(*a);
    descent = static_cast<int>(*d);
  } else if (const auto ha = S16(tables.hhea, 4), hd = S16(tables.hhea, 6); ha && hd) {
    ascent = *ha;
    descent = -*hd;
  }
  if (!ascent) return std::nullopt;
  GlyphExtent e;
  // Never 0: the figures divide by a glyph's size.
  e.advance = std::max(1, Scaled(*advance, pixelsPerEm, *unitsPerEm));
  e.ascent = Scaled(*ascent, pixelsPerEm, *unitsPerEm);
  e.height = std::max(1, e.ascent + Scaled(*descent, pixelsPerEm, *unitsPerEm));
  return e;
}

}  // namespace orvi
