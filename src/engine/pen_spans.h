// SPDX-License-Identifier: MIT
// The pixels a wide pen covers, as runs of whole pixels along rows, for surfaces
// to fill. Every surface that fills these runs draws a wide stroke in the same
// pixels, whatever its own rasteriser would do with a wide pen.
#pragma once

#include <vector>

namespace orvi {

// Pixels x0 <= x < x1 of row y.
struct PixelSpan {
  int y, x0, x1;
};

// The pixels of an image of clipWidth x clipHeight that a pen `width` pixels wide
// covers along the segment between two pixels, with round ends: those whose
// centres lie within width / 2 of the segment, a pixel on the edge counting on the
// top and left sides only, so that a pen of width w is w pixels across. Appended
// to `out`, at most two runs a row.
void LineSpans(int ax, int ay, int bx, int by, int width, int clipWidth, int clipHeight,
               std::vector<PixelSpan>& out);

// The ring a pen `width` pixels wide draws along a circle, centred on it.
void RingSpans(int cx, int cy, int radius, int width, int clipWidth, int clipHeight,
               std::vector<PixelSpan>& out);

// The pixels inside a circle (its fill).
void DiscSpans(int cx, int cy, int radius, int clipWidth, int clipHeight,
               std::vector<PixelSpan>& out);

}  // namespace orvi
