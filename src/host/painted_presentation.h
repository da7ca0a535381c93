// SPDX-License-Identifier: MIT
#pragma once

#include "host/presentation.h"

namespace orvi {

// The surface draws in a picture of its own, and the toolkit paints what it
// touched into the window's buffer: a copy of each touched rectangle. Nothing the
// window paints over the picture (the hack's frame-rate corner) goes into it. The
// way of a view inside another window, and of buffers that take turns (Wayland).
class PaintedPresentation final : public Presentation {
 public:
  using Presentation::Presentation;

  Outcome Fit() override;
  void ShowTouched() override;
  Outcome Paint(const QPaintEvent& event) override;
  void Leave() override {}
};

}  // namespace orvi
