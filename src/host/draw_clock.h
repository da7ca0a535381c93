// SPDX-License-Identifier: MIT
// A clock of the engine's drawing, for measuring what the rest of a run costs
// beside it (bench/perf-table builds the program with ORVI_DRAW_CLOCK for it; the
// program as shipped has none). A step is the drawing (a clear counts with the
// figure after it): the clock runs each step and adds up the drawing thread's CPU
// time over it. Every `reportEvery` figures it prints
//   draw-clock figures=N draw_us=D cpu_us=C
// with the totals so far and the process's CPU time, so that the drawing's share
// of the CPU follows from any two lines.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "engine/engine.h"

namespace orvi {

// CPU time of the calling thread.
std::chrono::nanoseconds ThreadCpuTime();

class DrawClock final {
 public:
  explicit DrawClock(std::FILE* out, int reportEvery = 64) : out_(out), reportEvery_(reportEvery) {}

  // One step of the drawing, clocked; a step that finds the window gone counts
  // no figure.
  StepResult Step(Drawing& drawing);

  std::uint64_t Figures() const { return figures_; }
  std::chrono::nanoseconds Drawing() const { return drawing_; }

 private:
  void Report();

  std::FILE* out_;
  int reportEvery_;
  std::uint64_t figures_ = 0;
  std::chrono::nanoseconds drawing_{};
};

}  // namespace orvi
