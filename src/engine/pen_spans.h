// SPDX-License-Identifier: MIT
// The pixels a wide pen covers, as runs of whole pixels along rows, for surfaces
// to fill. Every surface that fills these runs draws a wide stroke in the same
// pixels, whatever its own rasteriser would do with a wide pen.
#pragma once

#include <span>
#include <vector>

#include "engine/surface.h"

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

// The pixels a one-pixel pen covers along the segment between two pixels, as an
// unsmoothed raster painter steps it: one pixel for each column (or row, when the
// segment is steeper than 45 degrees) from the first point's on, the row it
// crosses found in 16.16 fixed point from the points' 26.6 ones, after the
// segment is clipped to a pixel's margin round the image; the last point's pixel
// only `withEnd`. `dashes` are the lengths in pixels of the pattern's dashes and
// gaps (up to eight), taken from the first point, half a pixel in (empty: solid).
// A segment of no length is its pixel.
void ThinLineSpans(int ax, int ay, int bx, int by, bool withEnd, std::span<const int> dashes,
                   int clipWidth, int clipHeight, std::vector<PixelSpan>& out);

// The dashes and gaps of a one-pixel pen's draw style, in pixels; empty for solid.
std::span<const int> ThinPenDashes(DrawStyle style);

// The circle a one-pixel solid pen draws, as an unsmoothed raster painter steps
// it with the midpoint rule, with the circle's inside (when `inside` is given) as
// such a painter fills it under the pen: each row's fill reaches one pixel into
// the ring, which is drawn over it. A circle of no radius draws nothing.
void ThinRingSpans(int cx, int cy, int radius, int clipWidth, int clipHeight,
                   std::vector<PixelSpan>& ring, std::vector<PixelSpan>* inside);

// The box a one-pixel solid pen draws between two corner pixels, both corners'
// rows and columns included, with the pixels inside it (when `inside` is given).
void ThinBoxSpans(int x0, int y0, int x1, int y1, int clipWidth, int clipHeight,
                  std::vector<PixelSpan>& box, std::vector<PixelSpan>* inside);

// The ring a pen `width` pixels wide draws along a circle, centred on it.
void RingSpans(int cx, int cy, int radius, int width, int clipWidth, int clipHeight,
               std::vector<PixelSpan>& out);

// The pixels inside a circle (its fill).
void DiscSpans(int cx, int cy, int radius, int clipWidth, int clipHeight,
               std::vector<PixelSpan>& out);

}  // namespace orvi
