// SPDX-License-Identifier: MIT
// Fitting a fixed dialog layout to the fonts of a desktop: controls grown to
// what their text needs are moved right or down, never left or up, until no two
// overlap, so that the layout stays as drawn wherever the fonts allow.
#pragma once

#include <vector>

namespace orvi {

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }   // one past the last column
  int bottom() const { return top + height; }  // one past the last row
  bool operator==(const Box&) const = default;
};

// True when the two boxes share a pixel or stand closer than gap.
bool TooClose(const Box& a, const Box& b, int gap);

// Moves boxes until every two stand at least gap apart. Two boxes side by side
// (sharing more rows than columns) part sideways, the right one moving right;
// two stacked part vertically, the lower one moving down; each by as little as
// it takes.
void SeparateBoxes(std::vector<Box>& boxes, int gap);

// The smallest box from (0, 0) that holds every box with margin to spare at the
// right and bottom, and is no smaller than atLeast.
Box Enclosing(const std::vector<Box>& boxes, int margin, Box atLeast);

// What a control needs to show itself whole (its text, its glyph, its arrows);
// 0 where it takes its drawn size as it is.
struct Needs {
  int width = 0, height = 0;
};

// The room the layout keeps at its right and bottom edges, in twips.
inline constexpr int kFitMarginTwips = 60;

// Fits one group of controls (a dialog's, or a frame's) to what they need: each
// control starts at its drawn place (boxes, in pixels), grows to its needs, is
// kept at or below top, and moves right or down off the others (SeparateBoxes).
// Returns what holds them with margin to spare, no smaller than atLeast.
Box FitGroup(std::vector<Box>& boxes, const std::vector<Needs>& needs, int top, int gap, int margin,
             Box atLeast);

}  // namespace orvi
