// SPDX-License-Identifier: MIT
// A font file's tables found through its directory, and a character's extent from
// them: the glyph its character map gives, measured as ScaledGlyphExtent does.
#include "engine/font_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace orvi {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::size_t at, unsigned v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v >> 16);
  Put16(b, at + 2, v & 0xFFFF);
}

// 1000 units to the em; advances 500 (glyph 0), 750 (glyph 1, 'A'), 250 (glyph 2,
// 'B' and every glyph after it); Windows ascent 800 and descent 200.
Bytes Cmap() {
  Bytes t;
  Put16(t, 0, 0);
  Put16(t, 2, 1);
  Put16(t, 4, 3);  // Windows, Unicode BMP
  Put16(t, 6, 1);
  Put32(t, 8, 12);
  // Format 4 with the segment 'A'..'B' to glyphs 1..2 and the closing one.
  const std::size_t f = 12;
  Put16(t, f, 4);
  Put16(t, f + 6, 4);     // segX2
  Put16(t, f + 14, 'B');  // ends
  Put16(t, f + 16, 0xFFFF);
  Put16(t, f + 20, 'A');  // starts (after the reserved pad)
  Put16(t, f + 22, 0xFFFF);
  Put16(t, f + 24, (1 - 'A') & 0xFFFF);  // deltas
  Put16(t, f + 26, 1);
  Put16(t, f + 28, 0);  // range offsets
  Put16(t, f + 30, 0);
  return t;
}

std::vector<std::pair<std::string, Bytes>> Tables() {
  Bytes head(54), hhea(36), hmtx, os2(78);
  Put16(head, 18, 1000);
  Put16(hhea, 34, 3);
  Put16(hmtx, 0, 500);
  Put16(hmtx, 4, 750);
  Put16(hmtx, 8, 250);
  Put16(os2, 74, 800);
  Put16(os2, 76, 200);
  return {{"OS/2", os2}, {"cmap", Cmap()}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}};
}

// The file: its directory, then each table; `version` the file's first field.
Bytes File(const std::vector<std::pair<std::string, Bytes>>& tables,
           std::uint32_t version = 0x00010000) {
  Bytes f;
  Put32(f, 0, version);
  Put16(f, 4, static_cast<unsigned>(tables.size()));
  std::size_t at = 12 + 16 * tables.size();
  f.resize(at);
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const std::size_t record = 12 + 16 * i;
    for (std::size_t k = 0; k < 4; ++k)
      f[record + k] = static_cast<std::uint8_t>(tables[i].first[k]);
    Put32(f, record + 8, static_cast<std::uint32_t>(at));
    Put32(f, record + 12, static_cast<std::uint32_t>(tables[i].second.size()));
    f.insert(f.end(), tables[i].second.begin(), tables[i].second.end());
    at = f.size();
  }
  return f;
}

TEST(FontFile, ACharactersAdvanceIsItsGlyphsAndTheHeightTheFaces) {
  const Bytes file = File(Tables());
  const auto face = ReadFontFile(file);
  ASSERT_TRUE(face);
  struct Case {
    char32_t ch;
    int ppem, advance, ascent, height;
  } cases[] = {
      // 750 x 20 / 1000 = 15; 800 x 20 / 1000 = 16; 200 x 20 / 1000 = 4.
      {U'A', 20, 15, 16, 20},
      // 250 x 22 / 1000 = 5.5, to even 6; 800 x 22 / 1000 = 17.6; 4.4.
      {U'B', 22, 6, 18, 22},
      // Not in the map: no advance of its own (the missing glyph's is not its).
      {U'C', 20, 0, 16, 20},
      {U'\U0001F650', 20, 0, 16, 20},
  };
  for (const Case& c : cases) {
    const auto e = FaceCharacterExtent(*face, c.ch, c.ppem);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->advance, c.advance) << static_cast<std::uint32_t>(c.ch);
    EXPECT_EQ(e->ascent, c.ascent) << static_cast<std::uint32_t>(c.ch);
    EXPECT_EQ(e->height, c.height) << static_cast<std::uint32_t>(c.ch);
  }
}

TEST(FontFile, DirectoriesCutShortOrTablesOutsideTheFileGiveNothingOfThem) {
  const Bytes whole = File(Tables());
  // Not a single-face font: a collection, or no version at all.
  EXPECT_FALSE(ReadFontFile(File(Tables(), 0x74746366)));  // 'ttcf'
  EXPECT_FALSE(ReadFontFile(Bytes(whole.begin(), whole.begin() + 11)));
  // The directory promises more records than the file holds.
  EXPECT_FALSE(ReadFontFile(Bytes(whole.begin(), whole.begin() + 12 + 16 * 4)));
  EXPECT_TRUE(ReadFontFile(File(Tables(), 0x4F54544F)));  // 'OTTO'

  // The last table (hmtx) cut off: found, but empty, so no extent.
  const Bytes cut(whole.begin(), whole.end() - 1);
  const auto face = ReadFontFile(cut);
  ASSERT_TRUE(face);
  EXPECT_TRUE(face->extent.hmtx.empty());
  EXPECT_FALSE(face->extent.head.empty());
  EXPECT_FALSE(FaceCharacterExtent(*face, U'A', 20));

  // An offset near the top of 32 bits does not wrap round into the file.
  Bytes far = whole;
  Put32(far, 12 + 8, 0xFFFFFFF0);  // the OS/2 table
  const auto farFace = ReadFontFile(far);
  ASSERT_TRUE(farFace);
  EXPECT_TRUE(farFace->extent.os2.empty());
  // Without OS/2 the horizontal header (all zero here) gives a height of one pixel.
  EXPECT_EQ(FaceCharacterExtent(*farFace, U'A', 20)->height, 1);

  // Without a character map every character is unmapped.
  auto tables = Tables();
  tables.erase(tables.begin() + 1);
  EXPECT_EQ(FaceCharacterExtent(*ReadFontFile(File(tables)), U'A', 20)->advance, 0);
}

TEST(FontFile, TheInstalledSymbolFontMapsEveryFigureGlyph) {
  std::ifstream in(ORVI_SYMBOLA_FONT, std::ios::binary);
  if (!in) GTEST_SKIP() << "the symbol font is not installed";
  const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto face = ReadFontFile(file);
  ASSERT_TRUE(face);
  for (std::uint8_t code :
       {0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xD1, 0xCD, 0x9A, 0xCB, 0x9B, 0xD0, 0xD4}) {
    const auto e = FaceCharacterExtent(*face, SymbolCodeToUnicode(code), 19);
    ASSERT_TRUE(e) << int{code};
    // Each its own glyph, about the em wide, on a line a little taller than the em.
    EXPECT_GE(e->advance, 10) << int{code};
    EXPECT_LE(e->advance, 38) << int{code};
    EXPECT_GE(e->height, 19) << int{code};
    EXPECT_GT(e->ascent, e->height / 2) << int{code};
  }
}

}  // namespace
}  // namespace orvi
