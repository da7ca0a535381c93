// SPDX-License-Identifier: MIT
// The drawing run from the event loop: each step comes once it is due on the
// platform's clock and not before, the window's going stops it at once, and what a
// step touched is shown before the event loop goes on.
#include "host/step_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <vector>

#include "figures/figure_table.h"
#include "host/surface_view.h"
#include "settings/memory_store.h"
#include "toolkit/qt_platform.h"

namespace orvi {
namespace {

// The toolkit's windows with a clock that moves only when the test moves it.
class HeldClock final : public EnginePlatform {
 public:
  std::uint32_t tick = 0;
  std::uint32_t TickCount() override { return tick; }
  bool IsWindow(WindowHandle window) override { return real_.IsWindow(window); }
  std::uint64_t ClockSeed() override { return 1; }

 private:
  QtEnginePlatform real_;
};

// Runs the event loop for about `ms` of real time.
void RunEventsFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  }
}

class StepTimerTest : public ::testing::TestWithParam<std::uint32_t>, public EngineObserver {
 protected:
  static constexpr std::int32_t kDelayMs = 30;

  StepTimerTest() {
    clock_.tick = GetParam();
    store_.Set(kAppName, kSectionName, "ClearFreq", "0");
    view_ = std::make_unique<SurfaceView>();
    view_->resize(120, 90);
    view_->show();
    steps_ = std::make_unique<StepTimer>(*view_, 3, services_);
    steps_->SetOnStopped([this] { ++stopped_; });
  }

  void OnFigure(int, int, const FigureContext&) override {
    figureTicks_.push_back(clock_.tick);
    state_.FigureDelay = kDelayMs;
  }
  void OnWait(std::int32_t) override {
    // Shown once the step returns, before any other event: a zero-time event comes
    // after the show, and finds nothing left to show.
    QTimer::singleShot(0, [this] {
      if (view_) leftUnshown_ += !view_->surface().TakeDirtyRects().empty();
    });
  }

  // Runs the event loop until `figures` figures are drawn, or 2 s have passed.
  bool RunUntilFigures(std::size_t figures) {
    QElapsedTimer t;
    t.start();
    while (figureTicks_.size() < figures && t.elapsed() < 2000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return figureTicks_.size() >= figures;
  }

  HeldClock clock_;
  MemoryStore store_;
  ModuleState state_{};
  Mt64Random random_;
  CurveControls curve_{};
  EngineServices services_{clock_, store_, state_, random_, curve_, StandardFigures(), this};
  std::unique_ptr<SurfaceView> view_;
  std::unique_ptr<StepTimer> steps_;
  std::vector<std::uint32_t> figureTicks_;
  int leftUnshown_ = 0;
  int stopped_ = 0;
};

TEST_P(StepTimerTest, EachStepComesWhenDueAndNotBefore) {
  steps_->Start();
  EXPECT_TRUE(figureTicks_.empty()) << "the start draws no figure";
  ASSERT_TRUE(RunUntilFigures(1)) << "the first figure follows the start at once";
  const std::uint32_t start = GetParam();
  for (int figure = 1; figure <= 3; ++figure) {
    // One millisecond short of the delay, on the platform's clock: nothing comes,
    // however long the toolkit's timers run.
    clock_.tick = start + static_cast<std::uint32_t>(figure * kDelayMs - 1);
    RunEventsFor(3 * kDelayMs);
    ASSERT_EQ(figureTicks_.size(), static_cast<std::size_t>(figure)) << "a step came early";
    clock_.tick += 1;
    ASSERT_TRUE(RunUntilFigures(static_cast<std::size_t>(figure + 1))) << "no step once it was due";
    EXPECT_EQ(figureTicks_.back(), start + static_cast<std::uint32_t>(figure * kDelayMs));
  }
  RunEventsFor(5);
  EXPECT_EQ(leftUnshown_, 0) << "a step's drawing was not shown after it";
  EXPECT_TRUE(steps_->running());
  EXPECT_EQ(stopped_, 0);
}

// The window goes between two steps: unregistered (closed, or its parent gone) or
// destroyed outright.
TEST_P(StepTimerTest, AWindowGoneBetweenStepsGetsNoFurtherStep) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "unregistered");
    if (destroy) {
      figureTicks_.clear();
      stopped_ = 0;
      view_ = std::make_unique<SurfaceView>();
      view_->show();
      steps_ = std::make_unique<StepTimer>(*view_, 3, services_);
      steps_->SetOnStopped([this] { ++stopped_; });
    }
    steps_->Start();
    ASSERT_TRUE(RunUntilFigures(1));
    if (destroy) {
      view_.reset();
    } else {
      view_->Unregister();
    }
    // Told at once, not at the next due time.
    EXPECT_EQ(stopped_, 1);
    EXPECT_FALSE(steps_->running());
    clock_.tick += 10 * kDelayMs;
    RunEventsFor(3 * kDelayMs);
    EXPECT_EQ(figureTicks_.size(), 1u);
    EXPECT_EQ(stopped_, 1) << "told of the end once";
  }
}

TEST_P(StepTimerTest, AStoppedDrawingDrawsNothingMore) {
  steps_->Start();
  ASSERT_TRUE(RunUntilFigures(1));
  steps_->Stop();
  clock_.tick += 10 * kDelayMs;
  RunEventsFor(3 * kDelayMs);
  EXPECT_EQ(figureTicks_.size(), 1u);
  EXPECT_EQ(stopped_, 0) << "stopped from outside, not of itself";
  steps_->Start();  // a drawing starts once
  RunEventsFor(3 * kDelayMs);
  EXPECT_EQ(figureTicks_.size(), 1u);
}

TEST_P(StepTimerTest, AWindowGoneBeforeTheStartDrawsNoFigure) {
  view_->Unregister();
  steps_->Start();
  EXPECT_EQ(stopped_, 1);
  RunEventsFor(3 * kDelayMs);
  EXPECT_TRUE(figureTicks_.empty());
}

// The platform's clock counts in 32 bits: a run may start just before it wraps.
INSTANTIATE_TEST_SUITE_P(Clock, StepTimerTest, ::testing::Values(0u, 0xFFFFFFF0u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                           return info.param == 0 ? std::string("FromZero")
                                                  : std::string("AcrossTheWrap");
                         });

}  // namespace
}  // namespace orvi
