// SPDX-License-Identifier: MIT
// The symbol font's 8-bit glyph codes and the Unicode characters that encode the
// same glyphs, drawn here with a free font found through fontconfig.
#pragma once

#include <cstdint>

#include <QString>

namespace orvi {

// The face the figures ask for by name.
inline constexpr const char* kSymbolFaceName = "Wingdings";
// The free face that covers the glyphs the figures print.
inline constexpr const char* kSymbolFallbackFace = "Symbola";

// The character for a glyph code; 0 for a code the figures never print.
char32_t SymbolCodeToUnicode(std::uint8_t code);
QString SymbolGlyphText(std::uint8_t code);

}  // namespace orvi
