// SPDX-License-Identifier: MIT
// The symbol font the figures print from, and the Unicode characters that encode
// the same glyphs, for surfaces that draw them with another font.
#pragma once

#include <cstdint>

namespace orvi {

// The face the figures ask for by name.
inline constexpr const char* kSymbolFaceName = "Wingdings";

// The character for a glyph code; 0 for a code the figures never print.
char32_t SymbolCodeToUnicode(std::uint8_t code);

}  // namespace orvi
