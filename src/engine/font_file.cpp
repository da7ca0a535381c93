// SPDX-License-Identifier: MIT
#include "engine/font_file.h"

#include <cstddef>
#include <string_view>

#include "engine/font_cmap.h"

namespace orvi {

namespace {

std::uint32_t Be32(std::span<const std::uint8_t> d, std::size_t at) {
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) |
         (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}

std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::optional<FontFileTables> ReadFontFile(std::span<const std::uint8_t> file) {
  if (file.size() < 12) return std::nullopt;
  // TrueType outlines (1.0 or 'true') or CFF ones ('OTTO').
  const std::uint32_t version = Be32(file, 0);
  if (version != 0x00010000 && version != 0x74727565 && version != 0x4F54544F) {
    return std::nullopt;
  }
  const std::size_t count = (std::size_t{file[4]} << 8) | file[5];
  if (12 + 16 * count > file.size()) return std::nullopt;
  FontFileTables tables;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = 12 + 16 * i;
    const std::string_view tag = AsText(file.subspan(record, 4));
    // Widened before adding: an offset and a length near the top of 32 bits
    // cannot wrap round into the file.
    const std::uint64_t offset = Be32(file, record + 8), length = Be32(file, record + 12);
    if (offset + length > file.size()) continue;
    const auto bytes =
        file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    if (tag == "head") tables.extent.head = AsText(bytes);
    if (tag == "hhea") tables.extent.hhea = AsText(bytes);
    if (tag == "hmtx") tables.extent.hmtx = AsText(bytes);
    if (tag == "OS/2") tables.extent.os2 = AsText(bytes);
    if (tag == "cmap") tables.cmap = bytes;
  }
  return tables;
}

std::optional<GlyphExtent> FaceCharacterExtent(const FontFileTables& face, char32_t ch,
                                               int pixelsPerEm) {
  std::optional<GlyphExtent> extent = ScaledGlyphExtent(face.extent, 0, pixelsPerEm);
  if (!extent) return std::nullopt;
  const std::uint16_t glyph = CmapGlyphIndex(face.cmap, ch);
  // An hmtx table too short for the glyph leaves it without an advance.
  const std::optional<GlyphExtent> own =
      glyph ? ScaledGlyphExtent(face.extent, glyph, pixelsPerEm) : std::nullopt;
  extent->advance = own ? own->advance : 0;
  return extent;
}

}  // namespace orvi
