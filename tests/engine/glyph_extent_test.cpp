// SPDX-License-Identifier: MIT
// Glyph extents from a font's tables: whole pixels at a whole-pixel em, the same
// numbers for every surface that reads the same font.
#include <gtest/gtest.h>

#include <string>

#include "engine/symbol_glyphs.h"

namespace orvi {
namespace {

// Big-endian 16-bit fields at their offsets, the rest zero.
std::string Table(std::size_t size, std::initializer_list<std::pair<std::size_t, int>> fields) {
  std::string t(size, '\0');
  for (const auto& [at, value] : fields) {
    t[at] = static_cast<char>((value >> 8) & 0xFF);
    t[at + 1] = static_cast<char>(value & 0xFF);
  }
  return t;
}

// A font of 2048 units to the em with three advances (1229, 600, 0) for five
// glyphs; Windows ascent 1638 and descent 410, header ascent 1800 and descent -500.
struct Font {
  std::string head = Table(54, {{18, 2048}});
  std::string hhea = Table(36, {{4, 1800}, {6, -500}, {34, 3}});
  std::string hmtx = Table(12, {{0, 1229}, {4, 600}, {8, 0}});
  std::string os2 = Table(78, {{74, 1638}, {76, 410}});
  FontTables Tables() const { return {head, hhea, hmtx, os2}; }
};

TEST(GlyphExtent, ScalesEachMeasureToTheEmAndRoundsHalfToEven) {
  const Font font;
  struct Case {
    unsigned glyph;
    int ppem;
    int advance, ascent, height;
  } cases[] = {
      // 1229 x 19 / 2048 = 11.40; 1638 x 19 / 2048 = 15.20; 410 x 19 / 2048 = 3.80.
      {0, 19, 11, 15, 19},
      // 600 x 32 / 2048 = 9.375; 1638 x 32 / 2048 = 25.59; 410 x 32 / 2048 = 6.41.
      {1, 32, 9, 26, 32},
      // An advance of 0 still measures one pixel: the figures divide by it.
      {2, 19, 1, 15, 19},
      // Glyphs past the last full metric take its advance.
      {4, 19, 1, 15, 19},
      // 600 x 1024 / 2048 = 300 exactly; at 2 pixels 600 x 2 / 2048 = 0.59.
      {1, 1024, 300, 819, 1024},
      {1, 2, 1, 2, 2},
  };
  for (const Case& c : cases) {
    const auto e = ScaledGlyphExtent(font.Tables(), c.glyph, c.ppem);
    ASSERT_TRUE(e) << c.glyph << " at " << c.ppem;
    EXPECT_EQ(e->advance, c.advance) << c.glyph << " at " << c.ppem;
    EXPECT_EQ(e->ascent, c.ascent) << c.glyph << " at " << c.ppem;
    EXPECT_EQ(e->height, c.height) << c.glyph << " at " << c.ppem;
  }
  // Halves go to the even neighbour: 1024 units at 5 pixels is 2.5, at 7 it is 3.5.
  Font half;
  half.hmtx = Table(12, {{0, 1024}});
  EXPECT_EQ(ScaledGlyphExtent(half.Tables(), 0, 5)->advance, 2);
  EXPECT_EQ(ScaledGlyphExtent(half.Tables(), 0, 7)->advance, 4);
}

TEST(GlyphExtent, WithoutAnOs2TableTheHorizontalHeaderGivesTheHeight) {
  Font font;
  font.os2.clear();
  // 1800 x 19 / 2048 = 16.70, 500 x 19 / 2048 = 4.64.
  const auto e = ScaledGlyphExtent(font.Tables(), 0, 19);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->ascent, 17);
  EXPECT_EQ(e->height, 22);
}

TEST(GlyphExtent, TablesTooShortOrMissingGiveNothing) {
  const auto without = [](auto change) {
    Font font;
    change(font);
    return ScaledGlyphExtent(font.Tables(), 0, 19).has_value();
  };
  EXPECT_TRUE(without([](Font&) {}));
  EXPECT_FALSE(without([](Font& f) { f.head.resize(19); }));
  EXPECT_FALSE(without([](Font& f) { f.hhea.resize(35); }));
  EXPECT_FALSE(without([](Font& f) { f.hmtx.resize(1); }));
  EXPECT_FALSE(without([](Font& f) { f.head = Table(54, {{18, 0}}); }));    // no em
  EXPECT_FALSE(without([](Font& f) { f.hhea = Table(36, {{4, 1800}}); }));  // no metrics
}

TEST(GlyphExtent, TheEmIsTheFontSizeInWholePixelsAtTheDensity) {
  struct Case {
    double points, dpi;
    int ppem;
  } cases[] = {{14, 96, 19},  {15, 96, 20},  {28, 96, 37}, {14.0 / 3, 96, 6},
               {14, 144, 28}, {9, 96, 12},   {1.5, 96, 2}, {0.375, 96, 0},
               {-4, 96, 0},   {12, 120, 20}, {4.5, 96, 6}};
  for (const Case& c : cases) {
    // 0.375 pt is half a pixel, which rounds to 0: never less than one pixel.
    EXPECT_EQ(FontPixelsPerEm(c.points, c.dpi), std::max(c.ppem, 1)) << c.points << " at " << c.dpi;
  }
}

}  // namespace
}  // namespace orvi
