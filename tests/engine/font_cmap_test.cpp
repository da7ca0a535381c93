// SPDX-License-Identifier: MIT
#include "engine/font_cmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace orvi {
namespace {

struct Bytes {
  std::vector<std::uint8_t> d;
  Bytes& U16(std::uint32_t v) {
    d.push_back(static_cast<std::uint8_t>(v >> 8));
    d.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Bytes& U32(std::uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
  Bytes& Append(const Bytes& b) {
    d.insert(d.end(), b.d.begin(), b.d.end());
    return *this;
  }
};

// Format 4: A..C by delta to 10..12; U+2600..U+2602 through the glyph array
// (7, 0, 9) plus 1, its middle one unmapped; the closing 0xFFFF segment.
Bytes Format4() {
  Bytes t;
  t.U16(4).U16(0).U16(0).U16(6).U16(0).U16(0).U16(0);  // format, length, language, segX2, ...
  t.U16(0x43).U16(0x2602).U16(0xFFFF);                 // ends
  t.U16(0);                                            // reserved
  t.U16(0x41).U16(0x2600).U16(0xFFFF);                 // starts
  t.U16((10 - 0x41) & 0xFFFF).U16(1).U16(1);           // deltas
  // Range offsets, from each one's own place: the second reaches the array just
  // after the third.
  t.U16(0).U16(4).U16(0);
  t.U16(7).U16(0).U16(9);
  return t;
}

// Format 12: U+1F600..U+1F602 to 500..502; U+10000 to a glyph past 16 bits; and
// A, which format 4 maps too, to 40.
Bytes Format12() {
  Bytes t;
  t.U16(12).U16(0).U32(0).U32(0).U32(3);
  t.U32(0x41).U32(0x41).U32(40);
  t.U32(0x10000).U32(0x10000).U32(0x10000);
  t.U32(0x1F600).U32(0x1F602).U32(500);
  return t;
}

struct Subtable {
  std::uint16_t platform, encoding;
  Bytes bytes;
};

// A table with a Macintosh subtable (not Unicode, never read), then the given ones.
std::vector<std::uint8_t> Cmap(bool with4, bool with12) {
  std::vector<Subtable> subtables{{1, 0, Bytes{}.U16(0).U16(262).U16(0)}};  // its map cut
  if (with4) subtables.push_back({3, 1, Format4()});
  if (with12) subtables.push_back({3, 10, Format12()});
  Bytes out;
  out.U16(0).U16(static_cast<std::uint32_t>(subtables.size()));
  std::uint32_t offset = 4 + 8 * static_cast<std::uint32_t>(subtables.size());
  for (const Subtable& t : subtables) {
    out.U16(t.platform).U16(t.encoding).U32(offset);
    offset += static_cast<std::uint32_t>(t.bytes.d.size());
  }
  for (const Subtable& t : subtables) out.Append(t.bytes);
  return out.d;
}

struct Lookup {
  char32_t ch;
  std::uint16_t only4, only12, both;
};

TEST(CmapGlyphIndex, ReadsFormatTwelveFirstAndFallsBackToFormatFour) {
  const std::vector<std::uint8_t> only4 = Cmap(true, false), only12 = Cmap(false, true),
                                  both = Cmap(true, true);
  const Lookup cases[] = {
      {U'A', 10, 40, 40},
      {U'B', 11, 0, 11},
      {U'C', 12, 0, 12},
      {U'D', 0, 0, 0},
      {U'@', 0, 0, 0},
      {U'\u2600', 8, 0, 8},
      {U'\u2601', 0, 0, 0},
      {U'\u2602', 10, 0, 10},
      {U'\U0001F600', 0, 500, 500},
      {U'\U0001F602', 0, 502, 502},
      {U'\U0001F603', 0, 0, 0},
      {U'\U00010000', 0, 0, 0},
  };
  for (const Lookup& c : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c.ch));
    EXPECT_EQ(CmapGlyphIndex(only4, c.ch), c.only4);
    EXPECT_EQ(CmapGlyphIndex(only12, c.ch), c.only12);
    EXPECT_EQ(CmapGlyphIndex(both, c.ch), c.both);
  }
}

TEST(CmapGlyphIndex, ATableCutShortAnywhereMapsNothingItCannotRead) {
  const std::vector<std::uint8_t> whole = Cmap(true, true);
  EXPECT_EQ(CmapGlyphIndex(whole, U'\u2602'), 10);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // A copy of exactly this size, so that a read past it is a read past the
    // allocation (which the sanitizer builds catch).
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
    SCOPED_TRACE(size);
    const std::uint16_t last = CmapGlyphIndex(cut, U'\u2602');
    EXPECT_TRUE(last == 0 || last == 10);
    EXPECT_EQ(CmapGlyphIndex(cut, U'\U0001F603'), 0);
  }
}

TEST(CmapGlyphIndex, OffsetsNearTheTopOfThirtyTwoBitsDoNotWrapIntoTheTable) {
  for (std::uint32_t offset : {0xFFFFFFFFu, 0xFFFFFFFCu, 0xFFFFFFF0u, 0x80000000u}) {
    Bytes t;
    t.U16(0).U16(1).U16(3).U16(10).U32(offset);
    t.Append(Format12());
    SCOPED_TRACE(offset);
    EXPECT_EQ(CmapGlyphIndex(t.d, U'\U0001F600'), 0);
  }
}

}  // namespace
}  // namespace orvi
