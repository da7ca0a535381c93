// SPDX-License-Identifier: MIT
#include "toolkit/symbol_font.h"

namespace orvi {

QString SymbolGlyphText(std::uint8_t code) {
  const char32_t u = SymbolCodeToUnicode(code);
  // A code the figures never print still draws something visible.
  const char32_t shown = u != 0 ? u : U'\U000025A1';
  return QString::fromUcs4(&shown, 1);
}

}  // namespace orvi
