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

}  // namespace orvi
