// SPDX-License-Identifier: MIT
// The tables of a TrueType or OpenType font file that a glyph's extent comes
// from, found through the file's table directory, for a surface that has the
// font's bytes rather than a system that reads them for it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/symbol_glyphs.h"

namespace orvi {

// Views into the file's bytes; an empty table is one the file lacks or does not
// hold whole.
struct FontFileTables {
  FontTables extent;
  std::span<const std::uint8_t> cmap;
};

// The tables of a single-face font file; nothing when its directory is cut short
// or it is not such a file (a collection, say).
std::optional<FontFileTables> ReadFontFile(std::span<const std::uint8_t> file);

// The extent of a character in this face, as every surface measures it: the
// advance of the glyph the character map gives it (0 when it maps none) and the
// face's ascent and height, from ScaledGlyphExtent. Nothing when the face lacks
// the tables.
std::optional<GlyphExtent> FaceCharacterExtent(const FontFileTables& face, char32_t ch,
                                               int pixelsPerEm);

}  // namespace orvi
