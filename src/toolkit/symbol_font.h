// SPDX-License-Identifier: MIT
// The symbol font's 8-bit glyph codes and the Unicode characters that encode the
// same glyphs, drawn here with a free font found through fontconfig.
#pragma once

#include <cstdint>

#include <QString>

#include "engine/symbol_glyphs.h"

namespace orvi {

// The free face that covers the glyphs the figures print.
inline constexpr const char* kSymbolFallbackFace = "Symbola";

QString SymbolGlyphText(std::uint8_t code);

}  // namespace orvi
