// SPDX-License-Identifier: MIT
#include "host/painted_presentation.h"

namespace orvi {

// Drawing goes to the surface's own picture and reaches the window through the toolkit, so neither
// outcome is ever FellBack.
Presentation::Outcome PaintedPresentation::Fit() {
  FitOwnPicture();
  return Outcome::Kept;
}

void PaintedPresentation::ShowTouched() { RepaintTouchedRects(); }

Presentation::Outcome PaintedPresentation::Paint(const QPaintEvent& event) {
  PaintFromPicture(event, PictureFor(event));
  return Outcome::Kept;
}

}  // namespace orvi
