// SPDX-License-Identifier: MIT
// The frame-rate overlay's figures: the pace over the last minute and the last
// figure's drawing time.
#include "rules/frame_rate.h"

#include <gtest/gtest.h>

namespace orvi {
namespace {

TEST(FrameRate, NothingToShowBeforeTheSecondFigure) {
  FrameRate rate;
  EXPECT_EQ(rate.FiguresPerMinute(), 0);
  rate.FigureStarted(1000);
  EXPECT_EQ(rate.FiguresPerMinute(), 0);
  EXPECT_EQ(rate.Text(), "Figures/min: 0.0\nDraw: 0.00 ms");
}

TEST(FrameRate, ThePaceOfTheDelayBetweenStarts) {
  struct Case {
    double delayMs;
    double perMinute;
  };
  // Speed 5's 1057 ms, speed 9's 273 ms, and speed 1's 2801 ms.
  for (const Case c :
       {Case{1057, 60000.0 / 1057}, Case{273, 60000.0 / 273}, Case{2801, 60000.0 / 2801}}) {
    SCOPED_TRACE(c.delayMs);
    FrameRate rate;
    for (int i = 0; i < 400; ++i) rate.FigureStarted(5000 + i * c.delayMs);
    EXPECT_NEAR(rate.FiguresPerMinute(), c.perMinute, 1e-6 * c.perMinute);
  }
}

TEST(FrameRate, OnlyTheLastMinuteCounts) {
  FrameRate rate;
  // A burst long ago, then one figure every two seconds.
  for (int i = 0; i < 100; ++i) rate.FigureStarted(i * 10.0);
  for (int i = 1; i <= 60; ++i) rate.FigureStarted(1000 + i * 2000.0);
  EXPECT_NEAR(rate.FiguresPerMinute(), 30.0, 1.0);
}

TEST(FrameRate, DrawTimeIsTheLastFiguresAndShowsInTheText) {
  FrameRate rate;
  rate.FigureStarted(100);
  rate.FigureDrawn(100.25);
  rate.FigureStarted(1100);
  rate.FigureDrawn(1103.5);
  EXPECT_DOUBLE_EQ(rate.DrawMs(), 3.5);
  EXPECT_EQ(rate.Text(), "Figures/min: 60.0\nDraw: 3.50 ms");
  // A drawn mark without its start changes nothing.
  FrameRate fresh;
  fresh.FigureDrawn(50);
  EXPECT_EQ(fresh.DrawMs(), 0);
}

}  // namespace
}  // namespace orvi
