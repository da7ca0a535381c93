// SPDX-License-Identifier: MIT
#include "figures/figure_table.h"

#include "figures/kinds.h"

namespace orvi {

// Builds the kind table once, on first use, with kind k at index k - 1; SingleKindFigures copies
// one of its entries into every slot.
const FigureTable& StandardFigures() {
  static const FigureTable table = {
      StraightStroke,  // 1
      BeadRow,         // 2
      BoxChain,        // 3
      ScallopDots,     // 4
      ZigzagStroke,    // 5
      OpenRing,        // 6
      GlyphTrail,      // 7
      SweepCurve,      // 8
      ArrowheadTrail,  // 9
      HatchRow,        // 10
      LeafVine,        // 11
      BeadedCurve,     // 12
  };
  return table;
}

FigureTable SingleKindFigures(int kind) {
  FigureTable table{};
  // Kind 12 reads index 11; kind 0 would wrap to a huge index.
  table.fill(StandardFigures()[static_cast<std::size_t>(kind - 1)]);
  return table;
}

}  // namespace orvi
