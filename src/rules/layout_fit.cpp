// SPDX-License-Identifier: MIT
#include "rules/layout_fit.h"

#include <algorithm>

namespace orvi {

// Exactly gap apart is far enough: with a right edge at 50 and a gap of 4, a box at 54 passes and
// one at 53 does not. SeparateBoxes relies on this, since it leaves boxes exactly gap apart.
bool TooClose(const Box& a, const Box& b, int gap) {
  return a.left < b.right() + gap && b.left < a.right() + gap && a.top < b.bottom() + gap &&
         b.top < a.bottom() + gap;
}

void SeparateBoxes(std::vector<Box>& boxes, int gap) {
  // Every move goes right or down, so the work ends; the bound only guards it.
  const int limit = static_cast<int>(boxes.size() * boxes.size()) * 4 + 16;
  for (int pass = 0; pass < limit; ++pass) {
    bool moved = false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        Box& a = boxes[i];
        Box& b = boxes[j];
        if (!TooClose(a, b, gap)) continue;
        // Negative when the boxes are apart but within the gap. With 20 shared rows and -2 columns
        // they part sideways; a tie parts them vertically.
        const int columns = std::min(a.right(), b.right()) - std::max(a.left, b.left);
        const int rows = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
        if (rows > columns) {
          Box& first = a.left <= b.left ? a : b;
          Box& second = a.left <= b.left ? b : a;
          second.left = first.right() + gap;
        } else {
          Box& upper = a.top <= b.top ? a : b;
          Box& lower = a.top <= b.top ? b : a;
          lower.top = upper.bottom() + gap;
        }
        moved = true;
      }
    }
    // A move can push a box onto one already compared, so only a whole pass without moves proves
    // the layout clear.
    if (!moved) return;
  }
}

Box Enclosing(const std::vector<Box>& boxes, int margin, Box atLeast) {
  // Only the size of atLeast counts, and with no boxes it is the result.
  Box out{0, 0, atLeast.width, atLeast.height};
  for (const Box& b : boxes) {
    out.width = std::max(out.width, b.right() + margin);
    out.height = std::max(out.height, b.bottom() + margin);
  }
  return out;
}

Box FitGroup(std::vector<Box>& boxes, const std::vector<Needs>& needs, int top, int gap, int margin,
             Box atLeast) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    Box& b = boxes[i];
    // Boxes beyond the end of needs keep their drawn size. Growth comes before separating, which
    // works from the final sizes.
    if (i < needs.size()) {
      b.width = std::max(b.width, needs[i].width);
      b.height = std::max(b.height, needs[i].height);
    }
    b.top = std::max(b.top, top);
  }
  SeparateBoxes(boxes, gap);
  return Enclosing(boxes, margin, atLeast);
}

}  // namespace orvi
