// SPDX-License-Identifier: MIT
// The hack's frame-rate overlay, as other hacks show frames per second: how many
// figures a minute the engine draws, and how long the last one took to draw.
#pragma once

#include <deque>
#include <string>

namespace orvi {

class FrameRate {
 public:
  // Times in milliseconds on one steady clock.
  void FigureStarted(double ms);
  void FigureDrawn(double ms);

  // Over the figures of the last minute (at least two starts); 0 before that.
  double FiguresPerMinute() const;
  // The last figure's drawing, from its start to the wait after it.
  double DrawMs() const { return drawMs_; }

  // Two lines for the corner of the screen.
  std::string Text() const;

 private:
  std::deque<double> starts_;
  double lastStart_ = -1;
  double drawMs_ = 0;
};

}  // namespace orvi
