// SPDX-License-Identifier: MIT
#include "rules/frame_rate.h"

#include <cstdio>

namespace orvi {

namespace {
constexpr double kWindowMs = 60000.0;
}

void FrameRate::FigureStarted(double ms) {
  lastStart_ = ms;
  starts_.push_back(ms);
  // Keep one start before the window, so that a slow pace still has an interval.
  while (starts_.size() > 2 && starts_[1] <= ms - kWindowMs) starts_.pop_front();
}

void FrameRate::FigureDrawn(double ms) {
  if (lastStart_ >= 0 && ms >= lastStart_) drawMs_ = ms - lastStart_;
}

double FrameRate::FiguresPerMinute() const {
  if (starts_.size() < 2) return 0;
  const double span = starts_.back() - starts_.front();
  if (!(span > 0)) return 0;
  return static_cast<double>(starts_.size() - 1) * kWindowMs / span;
}

std::string FrameRate::Text() const {
  char text[96];
  std::snprintf(text, sizeof text, "Figures/min: %.1f\nDraw: %.2f ms", FiguresPerMinute(),
                DrawMs());
  return text;
}

}  // namespace orvi
