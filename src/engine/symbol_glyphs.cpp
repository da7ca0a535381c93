// SPDX-License-Identifier: MIT
#include "engine/symbol_glyphs.h"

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

}  // namespace orvi
