#include "figures/figure_table.h"

#include "figures/kinds.h"

namespace orvi {

namespace {

// Kinds still to come draw nothing and leave the pen at the to-point, so that a
// connected next figure starts where the engine expects. This entry goes away once
// every kind draws.
void NotYetBuilt(Surface&, FigureContext&, std::int16_t, FigureServices&) {}

}  // namespace

const FigureTable& StandardFigures() {
  static const FigureTable table = {
      StraightStroke,  // 1
      NotYetBuilt,     // 2 bead row
      NotYetBuilt,     // 3 box chain
      NotYetBuilt,     // 4 scallop dots
      NotYetBuilt,     // 5 zigzag stroke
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
  table.fill(StandardFigures()[static_cast<std::size_t>(kind - 1)]);
  return table;
}

}  // namespace orvi
