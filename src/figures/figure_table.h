// SPDX-License-Identifier: MIT
// Kind numbers 1 to 12 mapped to their procedures.
#pragma once

#include "engine/figure.h"

namespace orvi {

const FigureTable& StandardFigures();

// A table whose every entry draws the given kind (1 to 12), to look at one kind.
FigureTable SingleKindFigures(int kind);

}  // namespace orvi
