// SPDX-License-Identifier: MIT
// Reading a TrueType or OpenType font's character map ('cmap' table) from its
// bytes, without asking the system: the system's own lookups of some platforms
// take UTF-16 units one by one and so cannot find characters beyond U+FFFF.
#pragma once

#include <cstdint>
#include <span>

namespace orvi {

// The glyph index of ch in a 'cmap' table, read from its Unicode subtables of
// formats 12 (preferred) and 4; 0 when the table does not map ch or is cut short
// or malformed.
std::uint16_t CmapGlyphIndex(std::span<const std::uint8_t> cmap, char32_t ch);

}  // namespace orvi
