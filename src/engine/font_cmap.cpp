// SPDX-License-Identifier: MIT
#include "engine/font_cmap.h"

#include <cstddef>
#include <optional>

namespace orvi {

namespace {

// Big-endian fields; callers check that they lie within the table.
std::uint16_t Be16(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint16_t>((d[at] << 8) | d[at + 1]);
}
std::uint32_t Be32(std::span<const std::uint8_t> d, std::size_t at) {
  return (std::uint32_t{Be16(d, at)} << 16) | Be16(d, at + 2);
}

// The group's glyph when a group covers ch (0 when its index does not fit 16 bits).
std::optional<std::uint16_t> FromFormat12(std::span<const std::uint8_t> d, std::size_t table,
                                          char32_t ch) {
  if (table + 16 > d.size()) return std::nullopt;
  const std::uint32_t groups = Be32(d, table + 12);
  for (std::uint32_t g = 0; g < groups; ++g) {
    const std::size_t at = table + 16 + 12 * static_cast<std::size_t>(g);
    // The group count comes from the font, so a table cut short ends the search here, with the
    // whole groups before it already tried.
    if (at + 12 > d.size()) break;
    const std::uint32_t first = Be32(d, at), last = Be32(d, at + 4), glyph = Be32(d, at + 8);
    if (ch >= first && ch <= last) {
      // Summed in 64 bits so that it cannot wrap. A group from 0x1F600 with glyph 100 gives
      // 0x1F603 glyph 103.
      const std::uint64_t index = std::uint64_t{glyph} + (ch - first);
      return index <= 0xFFFF ? static_cast<std::uint16_t>(index) : 0;
    }
  }
  // Unlike a glyph of 0, this lets the caller go on to format 4.
  return std::nullopt;
}

std::uint16_t FromFormat4(std::span<const std::uint8_t> d, std::size_t table, char32_t ch) {
  if (ch > 0xFFFF || table + 14 > d.size()) return 0;
  // Twice the segment count, which is the byte length of each of the four parallel arrays; the 2
  // added after the end codes skips a padding field.
  const std::size_t segX2 = Be16(d, table + 6);
  const std::size_t ends = table + 14, starts = ends + segX2 + 2, deltas = starts + segX2,
                    ranges = deltas + segX2;
  if (ranges + segX2 > d.size()) return 0;
  for (std::size_t s = 0; s < segX2; s += 2) {
    const std::uint16_t end = Be16(d, ends + s), start = Be16(d, starts + s);
    // Segments are sorted by end code, so the first one ending at or after ch is the only
    // candidate; if it starts later, ch falls in a gap.
    if (ch > end) continue;
    if (ch < start) return 0;
    const std::uint16_t delta = Be16(d, deltas + s), range = Be16(d, ranges + s);
    // The delta works modulo 65536: 65 + 65507 = 65572, which leaves glyph 36.
    if (range == 0) return static_cast<std::uint16_t>((ch + delta) & 0xFFFF);
    // The range offset counts bytes from its own field, not from the table's start; each character
    // past start adds 2.
    const std::size_t at = ranges + s + range + 2 * (ch - start);
    if (at + 2 > d.size()) return 0;
    const std::uint16_t glyph = Be16(d, at);
    // A stored 0 means no glyph and must stay 0, so the delta is not added to it.
    return glyph == 0 ? 0 : static_cast<std::uint16_t>((glyph + delta) & 0xFFFF);
  }
  return 0;
}

}  // namespace

std::uint16_t CmapGlyphIndex(std::span<const std::uint8_t> d, char32_t ch) {
  if (d.size() < 4) return 0;
  const std::size_t tables = Be16(d, 2);
  std::size_t best4 = 0, best12 = 0;
  for (std::size_t i = 0; i < tables && 4 + 8 * i + 8 <= d.size(); ++i) {
    const std::size_t rec = 4 + 8 * i;
    const std::uint16_t platform = Be16(d, rec), encoding = Be16(d, rec + 2);
    // Widened before adding, so that an offset near the top of 32 bits cannot wrap
    // round into the table.
    const std::size_t offset = Be32(d, rec + 4);
    if (offset + 4 > d.size()) continue;
    const std::uint16_t format = Be16(d, offset);
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    if (!unicode) continue;
    // The first usable subtable of each format is kept, with 0 standing for none found.
    if (format == 12 && !best12) best12 = offset;
    if (format == 4 && !best4) best4 = offset;
  }
  if (best12) {
    if (const std::optional<std::uint16_t> glyph = FromFormat12(d, best12, ch)) return *glyph;
  }
  return best4 ? FromFormat4(d, best4, ch) : 0;
}

}  // namespace orvi
